// The drawing needs a QGuiApplication; the tests run on the offscreen
// platform like ber-cli.
#include <gtest/gtest.h>

#include <memory>

#include "reports/page_engine.hpp"

namespace {
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<ber::reports::GuiAlkalmazas>(); }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<ber::reports::GuiAlkalmazas> app_;
};
[[maybe_unused]] auto* const kEnv = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
}  // namespace
