// The picture file as a render writes it: the same bytes as a plain file,
// rows so far kept when the render stops, and the earlier picture kept when
// a write fails; a link at the name is replaced.
#include <gtest/gtest.h>

#include "gfx/svga.h"
#include "scene/sphere.h"
#include "test_scene.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"
#include "tracer/camera.h"
#include "tracer/stored_sample.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t WIDTH = 40, HEIGHT = 30;

class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs after the members are constructed, so these values replace whatever `scene`
        // set while it was built.
        screenHeight = 30;
        cameraPosition = {0.0, 0.0, -3.0};
        Sphere& ball = scene.add<Sphere>(Vector3{0.0, 0.0, 0.0}, 1.0, Colour{200, 120, 60});
        ball.specularExponent = 20;
        scene.light(Vector3{-2.0, 3.0, -2.0}, Colour{255, 255, 240});
    }
    // Runs even when an ASSERT ends a test early, so a planned fault cannot reach the next test.
    void TearDown() override { dos::resetSafeFileFaults(); }

    // Renders into the picture file `name`; the host may stop the render.
    bool render(const std::string& name, RendererKind kind, ScreenHost& host)
    {
        // The callback returns nothing, so a stopped render is not reported as a failure; false
        // comes from the writing alone.
        return writeTraceImage(name, WIDTH, HEIGHT, [&](TraceImageFile& file) {
            const RenderJob job{
                WIDTH,
                HEIGHT,
                file,
                host,
                previewGeometry(WIDTH, HEIGHT, ScreenHost::WIDTH, ScreenHost::HEIGHT),
                true};
            computeRows(kind, job);
        });
    }

    // A render of the first-hit renderer, as every writer's test tries it.
    WriterCase pictureWriter()
    {
        WriterCase writer;
        writer.name = "out.bin";
        writer.write = [this](const fs::path& folder) {
            ScreenHost host;
            return render((folder / "out.bin").string(), RendererKind::FirstHit, host);
        };
        writer.expectWritten = [](const fs::path& path) {
            EXPECT_EQ(fs::file_size(path), 4u + 6u * WIDTH * HEIGHT);
        };
        writer.earlier = "an earlier picture";
        return writer;
    }

    WorkFolder folder{"picture_file"};
    TestScene scene;
};

TEST_F(PictureFileTest, TheFileHoldsWhatAPlainFileWould)
{
    // The intelligent renderer also reads rows back from the file.
    for (RendererKind kind : {RendererKind::FirstHit, RendererKind::Intelligent}) {
        ScreenHost plain, safe;
        const RenderResult expected = renderPicture(kind, WIDTH, HEIGHT, plain);
        ASSERT_TRUE(render("trace.bin", kind, safe));
        EXPECT_EQ(folder.read("trace.bin"), expected.bytes);
    }
}

TEST_F(PictureFileTest, AStoppedRenderKeepsItsRowsSoFarInPlaceOfTheEarlierPicture)
{
    folder.write("trace.bin", "an earlier picture");
    ScreenHost plain, safe;
    // Each pixel of a row is polled once, so poll 125 falls on the fifth pixel of the fourth row.
    // Three whole rows stay: 4 + 3 · 240 = 724 bytes.
    plain.stopAtPoll = safe.stopAtPoll = 3 * WIDTH + 5;
    const RenderResult expected = renderPicture(RendererKind::FirstHit, WIDTH, HEIGHT, plain);
    // Had both renders finished, equal bytes would prove nothing about stopping.
    ASSERT_EQ(expected.outcome, RenderOutcome::Stopped);
    ASSERT_TRUE(render("trace.bin", RendererKind::FirstHit, safe));
    EXPECT_EQ(folder.read("trace.bin"), expected.bytes);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"trace.bin"});
}

TEST_F(PictureFileTest, AFailedWriteLeavesTheEarlierPicture)
{
    ScreenHost counting;
    // A faultless run counts the block writes, so that the faults can be spread over them. The
    // ASSERT inside leaves only the lambda, not the test.
    const int blocks = countBlockWrites(
        [&] { ASSERT_TRUE(render("trace.bin", RendererKind::FirstHit, counting)); });
    ASSERT_GE(blocks, 3);
    for (const WriteFault& fault : writeFaults(blocks)) {
        // The counting run left a finished picture here, so the old content is put back before
        // every fault.
        folder.write("trace.bin", "an earlier picture");
        planWriteFault(fault);
        ScreenHost host;
        EXPECT_FALSE(render("trace.bin", RendererKind::FirstHit, host)) << fault.label;
        EXPECT_EQ(folder.read("trace.bin"), "an earlier picture") << fault.label;
        // No half-written file may stay beside the picture.
        EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"trace.bin"}) << fault.label;
    }
}

TEST_F(PictureFileTest, ALinkAtTheNameIsReplacedAndItsTargetKept)
{
    expectLinksAtTheNameReplaced(pictureWriter(), folder.path());
}

TEST_F(PictureFileTest, AFullDiskLeavesTheEarlierPicture)
{
    WriterCase writer = pictureWriter();
    writer.diskBytes = 64 * 1024;
    writer.roomBytes = 4096;
    expectAFullDiskKeepsTheEarlierFile(writer);
}

} // namespace
