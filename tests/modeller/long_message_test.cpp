// A compile error naming a long world file, end to end on the 640-wide
// screen: each box shows the whole message inside its frame, and closing the
// boxes leaves the screen as it was.

#include "lumo_session.h"

namespace {

TEST(LongMessages, ACompileErrorNamingASixtyCharacterFileIsShownWhole)
{
    LumoSession session("long_message");
    const std::string name = "A_WORLD_WITH_A_NAME_THAT_IS_EXACTLY_SIXTY_CHARACTERS_LON.WLD";
    ASSERT_EQ(name.size(), 60u);
    session.write(name, "SPHERE 0, 0, 0, 1\r\nSPHEER 1, 2, 3, 4\r\n");
    LumoRun run = session.run(ScriptBuilder()
                                  .park()
                                  .shot("before")
                                  .openWorld(name)
                                  .shot("line_in_error")
                                  .keys("Enter")
                                  .shot("pre_compile_failed")
                                  .keys("Enter")
                                  .park()
                                  .shot("after")
                                  .quit());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "\nLumo v0.9 Ray Tracing Software.\n") << "the messages were shown";

    for (const char* shot : {"line_in_error", "pre_compile_failed"}) {
        // The box is the widest red outline of the middle band; its left side
        // gives its height. The message is every white pixel above its button.
        Screenshot s = session.shot(shot);
        int left, top, right, bottom, textLeft, textTop, textRight, textBottom;
        ASSERT_TRUE(s.bounds(RED, 0, 150, 639, 330, left, top, right, bottom)) << shot;
        ASSERT_TRUE(s.bounds(RED, left, 150, left, 330, left, top, left, bottom)) << shot;
        ASSERT_TRUE(
            s.bounds(WHITE, 0, top, 639, bottom - 45, textLeft, textTop, textRight, textBottom))
            << shot;
        // The whole frame is on the screen, both sides drawn, and the message
        // stays inside it, on three lines.
        EXPECT_GT(left, 0) << shot;
        EXPECT_LT(right, 639) << shot;
        EXPECT_GT(s.count(RED, left, top, left, bottom), 50) << shot;
        EXPECT_GT(s.count(RED, right, top, right, bottom), 50) << shot;
        EXPECT_GT(textLeft, left) << shot;
        EXPECT_LT(textRight, right) << shot;
        EXPECT_GT(textBottom - textTop, 30) << shot << ": three lines";
    }
    // Closing the boxes restored what they covered; only the status panel
    // shows the new name.
    Screenshot before = session.shot("before");
    EXPECT_EQ(before.differences(session.shot("after"), 0, 0, 639, 420), 0);
}

} // namespace
