// The monitor's refresh: a frame reaches the window only when what is seen
// changed, only the rows that changed are scanned again, and changes that
// come faster than the display are held, never lost. A stand-in window
// counts the frames; the display's rate follows a clock the test moves.

#include "card_calls.h"
#include "platform/video/presenter.h"
#include "platform/video/presenter_host.h"
#include "platform/video/scan_out.h"
#include "platform/video/video_card.h"
#include "platform/video/video_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const bool headless = (setenv("LUMO_DISPLAY", "headless", 1), true);

struct Shown {
    pc::Frame frame;
    int first, end;
};

class CountingWindow final : public host::Presenter {
public:
    CountingWindow(std::vector<Shown>* log, bool window) : log(log), window(window) {}
    void show(const pc::Frame& frame, int first, int end) override
    {
        log->push_back({frame, first, end});
    }
    bool isWindow() const override { return window; }
    int scale() const override { return 1; }
    int refreshRate() const override { return 60; }

private:
    std::vector<Shown>* log;
    bool window;
};

class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::setPresenterClock([this] { return now; });
        host::usePresenter(std::make_unique<CountingWindow>(&shown, true));
        pc::installVideoCard(14);
        setMode(0x4F02, 0x101); // 640 x 480, 256 colours; the mode set presents
        setDac(1, 63, 63, 63);
        later();
        host::presentScreen();
        shown.clear();
    }

    void TearDown() override
    {
        host::usePresenter(std::make_unique<CountingWindow>(&shown, false));
        host::setPresenterClock(nullptr);
    }

    // One display refresh later.
    void later() { now += 1000000 / 60; }

    uint8_t* memory() { return pc::videoCard().memory(); }

    std::vector<Shown> shown;
    int64_t now = 0;
};

TEST_F(PresenterTest, AScreenThatStandsStillPresentsNothing)
{
    for (int i = 0; i < 600; ++i) {
        later();
        host::presentScreen();
    }
    EXPECT_EQ(shown.size(), 0u);
    EXPECT_FALSE(host::heldFrameDelay());
}

TEST_F(PresenterTest, OnlyWhatIsSeenCounts)
{
    struct Case {
        const char* change;
        void (*apply)(uint8_t* memory);
        bool presents;
        int first, end; // rows given to the window
    };
    const Case cases[] = {
        {"a pixel on row 100", [](uint8_t* m) { m[100 * 640 + 7] = 1; }, true, 100, 101},
        {"pixels on rows 3 and 250", [](uint8_t* m) { m[3 * 640] = m[250 * 640 + 639] = 1; }, true,
         3, 251},
        {"the same byte again", [](uint8_t* m) { m[100 * 640 + 7] = 1; }, false, 0, 0},
        {"a byte of the second page", [](uint8_t* m) { m[640 * 480 + 5] = 1; }, false, 0, 0},
        {"a palette entry", [](uint8_t*) { setDac(200, 1, 2, 3); }, true, 0, 480},
        {"the display start", [](uint8_t*) { pc::outw(0x3D4, 0x010C); }, true, 0, 480},
    };
    for (const Case& c : cases) {
        shown.clear();
        c.apply(memory());
        later();
        host::presentScreen();
        ASSERT_EQ(shown.size(), c.presents ? 1u : 0u) << c.change;
        if (c.presents) {
            EXPECT_EQ(shown[0].first, c.first) << c.change;
            EXPECT_EQ(shown[0].end, c.end) << c.change;
        }
    }
}

TEST_F(PresenterTest, RowsScannedAgainGiveTheSameFrameAsAWholeScan)
{
    for (int step = 0; step < 40; ++step) {
        int y = (step * 37) % 480;
        memory()[y * 640 + step * 13 % 640] = static_cast<uint8_t>(step + 1);
        setDac(static_cast<uint8_t>(step + 1), static_cast<uint8_t>(step), 20, 40);
        if (step % 7 == 0)
            setDac(static_cast<uint8_t>(step + 1), 63, 0, 0);
        later();
        host::presentScreen();
    }
    ASSERT_FALSE(shown.empty());
    pc::Frame whole = pc::scanOut();
    EXPECT_EQ(shown.back().frame.width, whole.width);
    EXPECT_TRUE(shown.back().frame.rgb == whole.rgb);
}

TEST_F(PresenterTest, ChangesFasterThanTheDisplayAreHeldAndShownLater)
{
    // A busy program that draws between every look at its input, a thousand
    // times a second for three seconds: no more frames than the display
    // shows, and no fewer than one a refresh (17 ms at 1 ms steps).
    for (int ms = 0; ms < 3000; ++ms) {
        memory()[(ms % 480) * 640 + ms % 640] = static_cast<uint8_t>(ms);
        now += 1000;
        host::presentScreen();
    }
    EXPECT_LE(shown.size(), 181u);
    EXPECT_GE(shown.size(), 3000u / 17);

    // The last change waits for its turn, then is shown.
    memory()[5] = 99;
    host::presentScreen();
    auto delay = host::heldFrameDelay();
    ASSERT_TRUE(delay);
    EXPECT_LE(*delay, 1000000 / 60);
    size_t before = shown.size();
    now += *delay;
    host::presentScreen();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_TRUE(shown.back().frame.rgb == pc::scanOut().rgb);
    EXPECT_FALSE(host::heldFrameDelay());
}

TEST_F(PresenterTest, ThePictureDrawnJustBeforeTextModeReachesTheWindowFirst)
{
    memory()[10 * 640 + 10] = 1;
    later();
    host::presentScreen();
    // Sooner than the display's rate allows: held, until the mode set.
    memory()[20 * 640 + 20] = 1;
    host::presentScreen();
    ASSERT_EQ(shown.size(), 1u);
    pc::Frame last = pc::scanOut();
    setMode(0x0003);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[1].frame.rgb == last.rgb) << "the last picture, before text mode";
    EXPECT_TRUE(shown[2].frame.empty());
    EXPECT_FALSE(host::heldFrameDelay());
}

TEST_F(PresenterTest, TextModeReachesTheWindowOnceAndARepaintShowsTheWholePicture)
{
    setMode(0x0003);
    ASSERT_EQ(shown.size(), 1u) << "the mode set presents, at once";
    EXPECT_TRUE(shown[0].frame.empty());
    later();
    host::presentScreen();
    EXPECT_EQ(shown.size(), 1u);

    setMode(0x4F02, 0x101);
    later();
    host::presentScreen();
    shown.clear();
    later();
    host::repaintScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 0);
    EXPECT_EQ(shown[0].end, 480);
}

} // namespace
