/*
 * Checks the 40 x 40 x 40 noise lattice kept in expanded memory, and the colours, placement and
 * pattern numbers of the solid textures built on it. Tests that need noise share a fixture that
 * starts expanded memory, builds the lattice from seed 0 and publishes it through the global
 * renderTurbulence, since a texture is handed no lattice of its own. Expected values come from
 * known lattice bytes, from the symmetry of each pattern, or from its sine worked out by hand.
 * Running out of memory ends the program, so that case runs in a child process. The last test
 * samples each pattern into a PNG file.
 */
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "gfx/ems.h"
#include "platform/core/dos_file.h"
#include "platform/core/ems_manager.h"
#include "platform/core/runtime_random.h"
#include "process/fatal.h"
#include "scene/noise.h"
#include "scene/solid_texture.h"
#include "test_support.h"
#include "tests/support/child_process.h"

namespace {

// With white as colour A and black as colour B, each channel of a looked-up colour equals the
// weight of A, so tests can read the mix straight from c.x.
constexpr Colour WHITE = {255, 255, 255};
constexpr Colour BLACK = {0, 0, 0};

// The lattice of a render, as the Render command makes it: seed 0.
class LatticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Expanded memory has to be there before the lattice is built, because the constructor
        // ends the program when it cannot get its pages.
        startEms(16);
        lattice = std::make_unique<EMSturbulence3D>(0);
        renderTurbulence = lattice.get();
    }
    void TearDown() override
    {
        // The global only borrows the lattice, so it is cleared before the lattice is destroyed;
        // the manager goes last, after everything that used its pages.
        renderTurbulence = nullptr;
        lattice.reset();
        emm::installManager(0);
    }
    std::unique_ptr<EMSturbulence3D> lattice;
};

TEST_F(LatticeTest, FirstBytesOfSeedZero)
{
    // Each lattice value is its byte over 256, so point 3 reads 85 / 256, about 0.332, and no
    // value reaches 1.
    const int bytes[] = {0, 2, 1, 85, 8, 91, 55, 137};
    for (int16_t x = 0; x < 8; ++x)
        EXPECT_EQ(lattice->lattice(x, 0, 0), bytes[x] / 256.0) << x;
    // The generator is left 64000 draws on from seed 0
    runtime::seedRandom(0);
    // One draw per lattice point: 40 * 40 * 40 = 64000.
    for (int i = 0; i < 64000; ++i)
        runtime::nextRandom();
    // The state is taken before the second lattice is built, because building it seeds and
    // advances the same generator.
    uint32_t expected = runtime::randomState();
    EMSnoise3D again(0);
    EXPECT_EQ(runtime::randomState(), expected);
}

TEST_F(LatticeTest, LatticeMapsItsPagesAtEveryRead)
{
    // Another user of the page frame maps its own pages in between
    int16_t other = allocEmsPages(4);
    ASSERT_NE(other, 0);
    for (int16_t page = 0; page < 4; ++page)
        mapEmsPage(other, page, page);
    // After this fill, a read that relied on pages mapped earlier would give 255 / 256 instead of
    // the lattice's own byte.
    std::fill(emsFrame, emsFrame + 4 * EMS_PAGE_BYTES, uint8_t{0xff});
    EXPECT_EQ(lattice->lattice(3, 0, 0), 85 / 256.0);
    // The far corner is the last byte: 39 * 1600 + 39 * 40 + 39 = 63999, which still fits in the
    // four pages of the frame.
    EXPECT_EQ(lattice->lattice(39, 39, 39), emsFrame[63999] / 256.0);
    for (int16_t page = 0; page < 4; ++page)
        mapEmsPage(other, page, page);
    // The other user's pages are in the frame again, so noise() has to map for itself too. 3.5 /
    // 40 lies midway between points 3 and 4, with bytes 85 and 8, which gives 46.5 / 256.
    EXPECT_NEAR(lattice->noise(3.5f / 40, 0.0f, 0.0f), (85 + 8) / 2.0 / 256.0, 1e-6);
    freeEmsPages(other);
}

TEST_F(LatticeTest, NoiseInterpolatesAndRepeats)
{
    // At integer coordinates: lattice point (0, 0, 0)
    for (float c : {0.0f, 1.0f, -3.0f, 7.0f})
        EXPECT_EQ(lattice->noise(c, c, -c), 0.0) << c;
    // 0.5 falls on lattice point 20 with weight 0
    EXPECT_EQ(lattice->noise(0.5f, 0.0f, 0.0f), lattice->lattice(20, 0, 0));
    EXPECT_EQ(lattice->noise(0.5f, 0.5f, 0.5f), lattice->lattice(20, 20, 20));
    // Half way between two lattice points
    EXPECT_NEAR(lattice->noise(3.5f / 40, 0.0f, 0.0f), (85 + 8) / 2.0 / 256.0, 1e-6);

    // A fixed seed makes every run test the same points.
    std::mt19937 rng(61);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    for (int i = 0; i < 200; ++i) {
        float x = u(rng), y = u(rng), z = u(rng);
        // Interpolation between bytes cannot leave their range, so 0 and 255 / 256 bound the
        // result.
        double n = lattice->noise(x, y, z);
        EXPECT_GE(n, 0.0);
        EXPECT_LE(n, 255 / 256.0);
        // Period 1 in each coordinate
        float fx = x - std::floor(x);
        // The comparison has a tolerance because x - floor(x) is rounded in single precision,
        // which shifts the interpolation weight slightly.
        EXPECT_NEAR(n, lattice->noise(fx, y, z), 1e-5) << x;
        double t = lattice->turbulence(x, y, z);
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 255 / 256.0);
    }
    // Exact equality holds here because -0.25 + 1 is 0.75 without rounding in single precision.
    EXPECT_EQ(lattice->noise(-0.25f, 0.3f, 0.7f), lattice->noise(0.75f, 0.3f, 0.7f));
}

TEST_F(LatticeTest, AFractionThatRoundsUpToOneIsCellZero)
{
    // -1e-9 plus 1 is 1 in single precision: cell 40, which wraps to 0
    for (float x : {0.0f, 0.3f, 0.71f}) {
        // The tiny negative value is tried on each axis in turn, since each index has to wrap by
        // itself: a row has points 0 to 39, and 40 would lie past its end.
        EXPECT_EQ(lattice->noise(x, -1e-9f, 0.2f), lattice->noise(x, 0.0f, 0.2f)) << x;
        EXPECT_EQ(lattice->noise(x, 0.2f, -1e-9f), lattice->noise(x, 0.2f, 0.0f)) << x;
        EXPECT_EQ(lattice->noise(-1e-9f, x, 0.2f), lattice->noise(0.0f, x, 0.2f)) << x;
    }
}

TEST_F(LatticeTest, NoiseTextureIsTheTurbulenceAsGrey)
{
    SolidTexture texture(WHITE, BLACK, 2.0);
    EXPECT_EQ(texture.pattern, TEXTURE_NOISE);
    double period = 2.0 / (2 * std::numbers::pi);
    std::mt19937 rng(62);
    for (int i = 0; i < 50; ++i) {
        Vector3 p = randomPoint(rng, 3.0);
        // The texture shifts the point by 10 on each axis and divides by the period before the
        // lookup. With a wavelength of 2 the period is about 0.318, so a coordinate of 0 is looked
        // up at about 31.4. The division is done in double and only the result is narrowed, as the
        // 1e-12 tolerance below needs the same single-precision arguments.
        double s = lattice->turbulence(static_cast<float>((p.x + 10) / period),
                                       static_cast<float>((p.y + 10) / period),
                                       static_cast<float>((p.z + 10) / period));
        Vector3 c = texture.colourAt(p);
        EXPECT_NEAR(c.x, s, 1e-12);
        EXPECT_EQ(c.x, c.y);
        EXPECT_EQ(c.y, c.z);
    }
}

TEST_F(LatticeTest, SpheresAtTheirCentreMixEvenly)
{
    // The turbulence amount is 0, so only the distance counts. At the centre its sine is 0 and the
    // weight one half: red (200 + 0) / 2 = 100, green 100, blue (0 + 200) / 2 = 100.
    SolidTexture texture({200, 100, 0}, {0, 100, 200}, 1.0, 1.0, 0.0, TEXTURE_SPHERES);
    Vector3 c = texture.colourAt({0, 0, 0});
    EXPECT_TRUE(near(c, {100 / 255.0, 100 / 255.0, 100 / 255.0}, 1e-12)) << c;
}

TEST_F(LatticeTest, PatternsBandTheWayTheyShould)
{
    // Without turbulence: planes depend on local X alone, cylinders on the
    // distance from local Y, spheres on the distance from the position
    SolidTexture planes(WHITE, BLACK, 1.0, 1.0, 0.0, TEXTURE_PLANES);
    SolidTexture cylinders(WHITE, BLACK, 1.0, 1.0, 0.0, TEXTURE_CYLINDERS);
    SolidTexture spheres(WHITE, BLACK, 1.0, 1.0, 0.0, TEXTURE_SPHERES);
    std::mt19937 rng(63);
    for (int i = 0; i < 50; ++i) {
        Vector3 p = randomPoint(rng, 2.0);
        // Same distance from the Y axis, but at another angle and 0.7 higher, so cylinders must
        // not see a difference.
        Vector3 turnedAboutY = {std::hypot(p.x, p.z), p.y + 0.7, 0};
        Vector3 sameDistance = unit(randomUnit(rng)) * length(p);
        EXPECT_NEAR(planes.colourAt(p).x, planes.colourAt({p.x, 1.3, -0.2}).x, 1e-12);
        EXPECT_NEAR(cylinders.colourAt(p).x, cylinders.colourAt(turnedAboutY).x, 1e-12);
        EXPECT_NEAR(spheres.colourAt(p).x, spheres.colourAt(sameDistance).x, 1e-12);
        // One wavelength on, the same colour
        EXPECT_NEAR(planes.colourAt(p).x, planes.colourAt(p + Vector3{1, 0, 0}).x, 1e-9);
    }
    // A plane band runs from colour B through the mix to colour A
    double period = 1 / (2 * std::numbers::pi);
    EXPECT_NEAR(planes.colourAt({0, 0, 0}).x, 0.5, 1e-12);
    // The weight is (1 + sin(x / period)) / 2. A quarter wavelength, x = 0.25, gives sine 1 and
    // pure colour A; x = -0.25 gives sine -1 and pure colour B.
    EXPECT_NEAR(planes.colourAt({period * std::numbers::pi / 2, 0, 0}).x, 1.0, 1e-12);
    EXPECT_NEAR(planes.colourAt({-period * std::numbers::pi / 2, 0, 0}).x, 0.0, 1e-12);
}

TEST_F(LatticeTest, MovesTurnsAndScalesPlaceThePattern)
{
    // Turbulence is on, with amount 2, so the comparisons below hold only if the noise moves and
    // turns together with the bands.
    SolidTexture moved(WHITE, BLACK, 1.3, 0.7, 2.0, TEXTURE_PLANES);
    SolidTexture plain = moved;
    moved.translate({1, 0, 0});
    std::mt19937 rng(64);
    for (int i = 0; i < 20; ++i) {
        Vector3 p = randomPoint(rng, 2.0);
        EXPECT_TRUE(near(moved.colourAt(p + Vector3{1, 0, 0}), plain.colourAt(p), 1e-12));
    }

    // A turn about Y turns the pattern's axes about its position, which stays
    SolidTexture turned = moved;
    // The reference point is away from the position on purpose: a turn leaves the position at (1,
    // 0, 0) regardless, while the scaling further down does move it.
    turned.referencePoint = {0, 0, 0};
    const double a = 0.6;
    turned.rotateY(a);
    EXPECT_TRUE(near(turned.position, {1, 0, 0}));
    for (int i = 0; i < 20; ++i) {
        Vector3 offset = randomPoint(rng, 2.0);
        // A positive angle about Y takes +X towards +Z: for 0.6, (1, 0, 0) becomes about (0.825,
        // 0, 0.565).
        Vector3 turnedOffset = {offset.x * std::cos(a) - offset.z * std::sin(a), offset.y,
                                offset.z * std::cos(a) + offset.x * std::sin(a)};
        Vector3 expected = moved.colourAt(Vector3{1, 0, 0} + offset);
        EXPECT_TRUE(near(turned.colourAt(Vector3{1, 0, 0} + turnedOffset), expected, 1e-6));
    }

    SolidTexture scaled = moved;
    scaled.referencePoint = {0, 0, 0};
    // Scaling by 2 about the origin doubles the wavelength and carries the position from 1 to 2
    // along X.
    scaled.scale(2);
    EXPECT_DOUBLE_EQ(scaled.period, 2 * moved.period);
    EXPECT_TRUE(near(scaled.position, {2, 0, 0}));
}

TEST(SolidTexture, FormsAndPatternNumbers)
{
    // The wavelength is 2 pi, so dividing by 2 pi gives a period of exactly 1.
    SolidTexture noise({10, 20, 30}, {40, 50, 60}, 6.283185307179586);
    EXPECT_EQ(noise.pattern, TEXTURE_NOISE);
    EXPECT_EQ(noise.period, 1.0);
    EXPECT_EQ(noise.colourA.green, 20);
    EXPECT_EQ(noise.colourB.blue, 60);
    // The short form sets every field
    EXPECT_EQ(noise.turbulenceScale, 1.0);
    EXPECT_EQ(noise.turbulenceAmount, 0.0);
    EXPECT_TRUE(near(noise.position, {0, 0, 0}));
    EXPECT_TRUE(near(noise.rows[1], {0, 1, 0}));

    // The handler truncates 2.9 to 2; numbers outside 0 .. 3 wrap round
    struct Case {
        // The pattern is the number modulo 4, taken so that it is never negative: -1 gives 3 and
        // -6 gives 2, where the % operator of C++ would give -1 and -2.
        int16_t given, pattern;
    } cases[] = {{2, TEXTURE_CYLINDERS},  {0, TEXTURE_NOISE},      {3, TEXTURE_SPHERES},
                 {4, TEXTURE_NOISE},      {5, TEXTURE_PLANES},     {-1, TEXTURE_SPHERES},
                 {-6, TEXTURE_CYLINDERS}, {32767, TEXTURE_SPHERES}};
    for (const Case& c : cases)
        EXPECT_EQ(SolidTexture(WHITE, BLACK, 1, 1, 1, c.given).pattern, c.pattern) << c.given;

    // Never hit, no colour of its own, no mesh
    double t1 = 7, t2 = 8;
    Vector3 n1, n2;
    EXPECT_EQ(noise.intersect({{0, 0, 0}, {0, 0, 1}}, t1, t2, n1, n2), 0);
    EXPECT_EQ(t1, 7);
    EXPECT_EQ(noise.colour(), nullptr);
    noise.setColour(WHITE);
    EXPECT_EQ(noise.colour(), nullptr);
    EXPECT_EQ(noise.vertexCount(6), 0);
    EXPECT_EQ(noise.polygonCount(6), 0);
}

TEST(NoiseLattice, WithoutRoomInExpandedMemoryTheProgramEnds)
{
    // No memory at all, and one page too few: 3 * 16384 = 49152 bytes cannot hold the 64000 of the
    // lattice.
    for (int pages : {0, 3}) {
        ChildResult child = runInChild([pages] {
            startEms(pages);
            // Registered before the constructor runs, because the message can only be printed
            // while the process is exiting. If the constructor did return, "made" would come first
            // in the output and the comparison would fail.
            std::atexit([] { writeOutput(errorMessage ? errorMessage : "(none)"); });
            EMSnoise3D lattice(0);
            writeOutput("made");
        });
        EXPECT_TRUE(child.exited) << pages;
        EXPECT_EQ(child.exitCode, 255) << pages;
        EXPECT_EQ(
            child.output,
            "Not enough Expanded memory to allocate noise array. At least 4 pages are needed.")
            << pages;
    }
}

// Writes an RGB picture as a PNG file; false when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    FILE* file = dos::openFile(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero and makes
    // ok false. Testing info first keeps png_jmpbuf away from a null png.
    bool ok = info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Rows are packed without padding, 3 * width bytes each from the top, so rgb must hold 3 *
        // width * height bytes: 6912 for 48 x 48.
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgb.data() + 3 * width * y);
        png_write_end(png, nullptr);
    }
    // Success and failure both pass through here, so the structures and the file are released
    // either way.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

TEST_F(LatticeTest, EachPatternAsAPicture)
{
    // One picture per pattern, 48 x 48 samples over a square 4 units wide
    // about the texture's position: noise, planes and spheres seen on the
    // local XY plane, cylinders on the XZ plane (across the rings)
    struct Picture {
        const char* file;
        SolidTexture texture;
        bool acrossY;
    } pictures[] = {
        {"texture_noise.png", SolidTexture({250, 250, 250}, {20, 20, 80}, 40.0), false},
        {"texture_planes.png",
         SolidTexture({240, 220, 180}, {90, 50, 20}, 1.0, 30.0, 1.5, TEXTURE_PLANES), false},
        {"texture_cylinders.png",
         SolidTexture({230, 180, 120}, {110, 60, 20}, 0.8, 30.0, 1.0, TEXTURE_CYLINDERS), true},
        {"texture_spheres.png",
         SolidTexture({255, 255, 255}, {200, 30, 30}, 0.7, 30.0, 1.0, TEXTURE_SPHERES), false},
    };
    const int size = 48;
    for (const Picture& p : pictures) {
        std::vector<uint8_t> rgb;
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                // u runs from -2 to about 1.92 left to right, and v from 2 down to about -1.92,
                // because row 0 is the top of the picture.
                double u = 4.0 * column / size - 2.0, v = 2.0 - 4.0 * row / size;
                Vector3 point = p.acrossY ? Vector3{u, 0.2, v} : Vector3{u, v, 0.2};
                Vector3 c = p.texture.colourAt(point);
                for (double channel : {c.x, c.y, c.z}) {
                    // The range is checked before the cast below, since converting a double
                    // outside the range of uint8_t is undefined. The cast truncates: 0.5 becomes
                    // 127 and 1.0 becomes 255.
                    ASSERT_GE(channel, 0.0) << p.file;
                    ASSERT_LE(channel, 1.0) << p.file;
                    rgb.push_back(static_cast<uint8_t>(channel * 255));
                }
            }
        }
        std::string path = std::string(LUMO_BINARY_DIR) + "/tests/scene/" + p.file;
        EXPECT_TRUE(writePng(path, size, size, rgb)) << path;
    }
}

} // namespace
