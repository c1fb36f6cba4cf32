// A test display of how a float is written as text: its shortest form that
// reads back as the same float ("0.3322244").
#include "run_ui/floatTruncateTest.h"

#include <charconv>

#include "platform/core/ClassInfo.h"
#include "platform/render/text/Text3D.h"

using namespace zel;

void floatTruncateTest::describe(ClassInfo<floatTruncateTest>& info) { FIELD(info, floatTruncateTest, guiText); }

std::string floatTruncateTest::contentFault() const {
    if (guiText.size() < 2 || !guiText[1]) return "guiText: expected at least two Text3D objects";
    return {};
}

void floatTruncateTest::onFirstActive() { showValue(); }
void floatTruncateTest::onFrame() { showValue(); }

void floatTruncateTest::showValue() {
    Text3D* t = guiText.size() > 1 ? guiText[1].get() : nullptr;
    if (!t) return;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, 0.3322244f);
    t->text.assign(buf, res.ptr);
}
