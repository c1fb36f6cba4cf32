// Opening a web link in the user's browser. Device::openLink checks the link
// (http or https only) before an opener sees it. The recording opener keeps
// the links and logs each; the browser opener comes with the SDL window.
#pragma once

#include <string>
#include <vector>

namespace zel {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const std::string& url) = 0;
};

class RecordingLinkOpener final : public LinkOpener {
public:
    void open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace zel
