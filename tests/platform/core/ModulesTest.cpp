// The World's module slots: one module per type, found by its type, removed
// in the reverse of installation; a second of one type is a fault.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/core/WorldModule.h"

namespace zel {
namespace {

std::vector<std::string>* gone = nullptr;

struct First final : WorldModule {
    ~First() override { gone->push_back("first"); }
};
struct Second final : WorldModule {
    World* world = nullptr;
    void installed(World& w) override { world = &w; }
    ~Second() override {
        // Installed after First, so First is still there when this one goes.
        gone->push_back(world->findModule<First>() ? "second (first still there)" : "second");
    }
};
struct NeverInstalled final : WorldModule {};

TEST(Modules, EachIsFoundByItsTypeAndGoesInTheReverseOfInstallation) {
    std::vector<std::string> log;
    gone = &log;
    {
        World world;
        First& a = world.addModule(std::make_unique<First>());
        Second& b = world.addModule(std::make_unique<Second>());
        EXPECT_EQ(&world.requireModule<First>(), &a);
        EXPECT_EQ(world.findModule<Second>(), &b);
        EXPECT_EQ(b.world, &world);
        EXPECT_EQ(world.findModule<NeverInstalled>(), nullptr);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"second (first still there)", "first"}));
    gone = nullptr;
}

TEST(ModulesDeathTest, ASecondOfOneTypeOrAMissingOneIsAFaultInOneLine) {
    std::vector<std::string> log;
    gone = &log;
    World world;
    world.addModule(std::make_unique<First>());
    EXPECT_DEATH(world.addModule(std::make_unique<First>()),
                 "^zelvorin: a second First module was installed in one world\n$");
    EXPECT_DEATH(world.requireModule<NeverInstalled>(), "^zelvorin: this world has no NeverInstalled module");
}

}  // namespace
}  // namespace zel
