// Mapping a page that a physical page already shows, as users do before
// every access: the data stays that of the page mapped, across other
// handles, re-maps and a release.

#include "platform/core/ems_manager.h"

#include <gtest/gtest.h>

namespace {

uint8_t* pageFrame()
{
    uint16_t segment = 0;
    emm::manager()->pageFrameSegment(segment);
    return emm::frameAt(segment);
}

TEST(EmsRemap, MappingTheShownPageAgainKeepsEveryPageItsOwnData)
{
    emm::installManager(8);
    emm::ExpandedMemoryManager& m = *emm::manager();
    uint16_t a = 0, b = 0;
    ASSERT_EQ(m.allocatePages(2, a), emm::EmsStatus::Ok);
    ASSERT_EQ(m.allocatePages(1, b), emm::EmsStatus::Ok);
    uint8_t* frame = pageFrame();
    auto show = [&](uint16_t handle, uint16_t logical) {
        EXPECT_EQ(m.mapPage(0, logical, handle), emm::EmsStatus::Ok);
        return frame[0];
    };
    show(a, 0);
    frame[0] = 11;
    show(a, 0); // the same page again
    EXPECT_EQ(frame[0], 11);
    show(a, 1);
    frame[0] = 22;
    show(b, 0);
    frame[0] = 33;
    EXPECT_EQ(show(a, 0), 11);
    EXPECT_EQ(show(a, 1), 22);
    EXPECT_EQ(show(b, 0), 33);
    EXPECT_EQ(show(b, 0), 33);

    // After a release the slot shows scratch memory; a new owner of the same
    // store page gets it mapped afresh, emptied.
    ASSERT_EQ(m.releasePages(b), emm::EmsStatus::Ok);
    uint16_t c = 0;
    ASSERT_EQ(m.allocatePages(1, c), emm::EmsStatus::Ok);
    EXPECT_EQ(show(c, 0), 0);
    frame[0] = 44;
    EXPECT_EQ(show(a, 0), 11);
    EXPECT_EQ(show(c, 0), 44);
    emm::installManager(0);
}

} // namespace
