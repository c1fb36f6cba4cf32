// Texture bookkeeping, and the workers that paint textures ahead.
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace zel {

std::uint64_t nextResourceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// One texture's painting. Whoever moves `state` from Queued to Painting paints;
// the other (a worker or the thread that needs the pixels) waits for Done, or
// skips it. The job holds its own copy of the paint function, so a texture
// dropped while its job is queued leaves nothing dangling.
struct Texture::Job {
    enum State { Queued, Painting, Done };
    std::function<Image()> paint;
    std::atomic<int> state{Queued};
    Image result;
    std::mutex m;
    std::condition_variable done;

    bool claim() {
        int expected = Queued;
        return state.compare_exchange_strong(expected, Painting);
    }
    void run() {
        Image img = paint();
        std::lock_guard<std::mutex> lock(m);
        result = std::move(img);
        state = Done;
        done.notify_all();
    }
    Image take() {
        if (claim()) {
            run();
        } else {
            std::unique_lock<std::mutex> lock(m);
            done.wait(lock, [&] { return state == Done; });
        }
        std::lock_guard<std::mutex> lock(m);
        return std::move(result);
    }
};

namespace {

// The cores this process may run on, less the one the caller keeps busy.
int workerCount() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    return std::clamp(cores - 1, 1, 4);
}

// A few threads started on first use, stopped and joined at exit; jobs
// still queued then are dropped (nobody waits on them: their textures are gone).
class Painters {
public:
    static Painters& get() {
        static Painters p;
        return p;
    }
    void push(std::shared_ptr<Texture::Job> job);
    ~Painters() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    void work();
    std::mutex m_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Texture::Job>> queue_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

}  // namespace

void Painters::push(std::shared_ptr<Texture::Job> job) {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (threads_.empty())
            for (int i = workerCount(); i > 0; --i) threads_.emplace_back([this] { work(); });
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Painters::work() {
    for (;;) {
        std::shared_ptr<Texture::Job> job;
        {
            std::unique_lock<std::mutex> lock(m_);
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (job->claim()) job->run();
    }
}

Texture::Texture(Image image, std::string name)
    : name_(std::move(name)),
      image_(std::move(image)),
      width_(image_.width()),
      height_(image_.height()),
      id_(nextResourceId()) {}

Texture::Texture(int width, int height, std::function<Image()> paint, std::string name)
    : name_(std::move(name)), paint_(std::move(paint)), width_(width), height_(height), id_(nextResourceId()) {}

void Texture::paintAhead() const {
    if (!paint_ || !image_.empty() || ahead_) return;
    ahead_ = std::make_shared<Job>();
    ahead_->paint = paint_;
    Painters::get().push(ahead_);
}

const Image& Texture::image() const {
    if (ahead_) {
        image_ = ahead_->take();
        ahead_.reset();
    } else if (paint_ && image_.empty()) {
        image_ = paint_();
    }
    return image_;
}

Image Texture::takeImage() const {
    image();
    if (!paint_) return image_;
    Image out = std::move(image_);
    image_ = Image();
    return out;
}

void Texture::setImage(Image image) {
    paint_ = nullptr;
    ahead_.reset();
    image_ = std::move(image);
    width_ = image_.width();
    height_ = image_.height();
    ++version_;
}

}  // namespace zel
