// A compile error naming a long world file, end to end on the 640-wide
// screen: each box shows the whole message inside its frame, and closing the
// boxes leaves the screen as it was. The compile's own progress box holds a
// long name the same way.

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

// The rows of the rectangle that hold pixels of `colour`, as runs of
// neighbouring rows: one run a line of text.
std::vector<std::pair<int, int>> textRows(const Screenshot& s, int x1, int y1, int x2, int y2)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = y1; y <= y2; ++y) {
        if (s.count(WHITE, x1, y, x2, y) == 0)
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

TEST(LongMessages, TheCompileBoxHoldsASixtyCharacterNameAndLeavesNoTrace)
{
    const std::string bad = "A_WORLD_WITH_A_NAME_THAT_IS_EXACTLY_SIXTY_CHARACTERS_LON.WLD";
    const std::string good = "A_LIT_WORLD_WITH_A_NAME_THAT_IS_EXACTLY_SIXTY_CHARACTERS.WLD";
    ASSERT_EQ(bad.size(), 60u);
    ASSERT_EQ(good.size(), 60u);
    struct Case {
        const std::string& name;
        const char* world;
        const char* caption;  // the progress box's text before the name
        const char* answered; // keys that close the boxes over it
    } cases[] = {
        // The pre-compile pass reports the line in error over its box.
        {bad, "SPHERE 0, 0, 0, 1\r\nSPHEER 1, 2, 3, 4\r\n", "Pre-compiling world file:", "Enter"},
        // "Compile successful." stands over the second box; a scene of a
        // light alone leaves the preview empty.
        {good, "LIGHT 1, 2, 3, 1, 1, 1\r\n", "Compiling world file:", ""},
    };
    for (const Case& c : cases) {
        LumoSession session("long_compile_box");
        session.write(c.name, c.world);
        ScriptBuilder script;
        script.park().shot("before").openWorld(c.name).park().shot("progress").keys("Enter");
        if (*c.answered)
            script.wait().keys(c.answered);
        LumoRun run = session.run(script.park().shot("after").quit());
        ASSERT_EQ(run.status, 0) << c.caption << run.errors;

        // The box's frame: the red outline in the upper middle of the
        // preview, above the Open dialog and right of the File menu; its text
        // is every white pixel of its upper part, which nothing else covers.
        Screenshot s = session.shot("progress");
        int left, top, right, bottom;
        ASSERT_TRUE(s.bounds(RED, 50, 80, 629, 135, left, top, right, bottom)) << c.caption;
        const int textBottom = top + 85;
        int textLeft, textTop, textRight, textBottom2;
        ASSERT_TRUE(
            s.bounds(WHITE, 0, top, 639, textBottom, textLeft, textTop, textRight, textBottom2))
            << c.caption;
        EXPECT_GT(textLeft, left + 4) << c.caption << ": inside the frame";
        EXPECT_LT(textRight, right - 4) << c.caption;
        EXPECT_GT(textTop, top + 4) << c.caption;
        // The caption's words on the first line, the name cut in two on the
        // next ones: each line as the font draws it.
        auto rows = textRows(s, left, top, right, textBottom);
        ASSERT_EQ(rows.size(), 3u) << c.caption;
        auto line = [&](int i, const std::string& text) {
            return s.showsText(text, left + 1, rows[i].first, right - 1, rows[i].second, 1);
        };
        EXPECT_TRUE(line(0, c.caption));
        size_t cut = 1;
        while (cut < c.name.size() && !line(1, c.name.substr(0, cut)))
            ++cut;
        ASSERT_LT(cut, c.name.size()) << c.caption << ": the name's first part";
        EXPECT_TRUE(line(2, c.name.substr(cut))) << c.caption << ": the rest of the name";

        // Closing the boxes restored what they covered; only the status panel
        // shows the new name.
        EXPECT_EQ(session.shot("before").differences(session.shot("after"), 0, 0, 639, 420), 0)
            << c.caption;
    }
}

} // namespace
