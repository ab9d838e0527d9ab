#include "platform/video/video_card.h"

#include "platform/video/video_services.h"

namespace pc {
namespace {

// Register values of the standard 256-colour mode 13h, the base of every
// graphics mode of the card: chain 4 on, all planes enabled, 320 x 200 timing
// with each row scanned twice and a row offset of 28h words.
constexpr uint8_t MODE13_SEQUENCER[5] = {0x03, 0x01, 0x0F, 0x00, 0x0E};
constexpr uint8_t MODE13_GRAPHICS[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF};
constexpr uint8_t MODE13_CRTC[25] = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00,
                                     0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                     0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};
constexpr uint8_t MODE13_MISC = 0x63;

// Text mode 03h differs in memory mode (no chain 4, odd/even) and in the
// graphics controller's text settings; its picture is not scanned out.
constexpr uint8_t TEXT_MEMORY_MODE = 0x02;
constexpr uint8_t TEXT_GRAPHICS_MODE = 0x10, TEXT_MISC_GRAPHICS = 0x0E;

// The card lives until the process ends, past every exit handler (the
// programs restore text mode from one), so it is never destroyed.
std::unique_ptr<VideoCard>& cardSlot()
{
    static auto* card = new std::unique_ptr<VideoCard>;
    return *card;
}

ChipNumber& installedModel()
{
    static ChipNumber model = ChipNumber::Vesa;
    return model;
}

} // namespace

VideoCard::VideoCard(std::unique_ptr<ChipModel> chip) : chip_(std::move(chip))
{
    for (int i = 0; i < 5; ++i)
        sequencer[i] = MODE13_SEQUENCER[i];
    sequencer[SEQ_MEMORY_MODE] = TEXT_MEMORY_MODE;
    chip_->resetBanks(*this);
    updateWindow();
}

IndexedRegisters& VideoCard::registers(RegisterFile file)
{
    return file == RegisterFile::Sequencer  ? sequencer
           : file == RegisterFile::Graphics ? graphics
                                            : crtc;
}

const IndexedRegisters& VideoCard::registers(RegisterFile file) const
{
    return const_cast<VideoCard*>(this)->registers(file);
}

void VideoCard::writeRegister(RegisterFile file, uint8_t index, uint8_t value)
{
    // With bit 7 of CRTC 11h set, CRTC 00h-07h ignore writes (bit 4 of 07h
    // excepted, which the card does not use).
    if (file == RegisterFile::Crtc && index <= 0x07 && (crtc[CRTC_VERTICAL_RETRACE_END] & 0x80))
        return;
    if (chip_->writeRegister(*this, file, index, value))
        registers(file)[index] = value;
    updateWindow();
}

uint8_t VideoCard::readRegister(RegisterFile file, uint8_t index)
{
    uint8_t value = 0;
    if (chip_->readRegister(*this, file, index, value)) {
        updateWindow();
        return value;
    }
    return registers(file)[index];
}

void VideoCard::writePort(uint16_t port, uint8_t value)
{
    switch (port) {
    case PORT_MISC_WRITE:
        misc = value;
        updateWindow();
        return;
    case PORT_SEQ_INDEX:
        sequencer.index = value;
        return;
    case PORT_SEQ_DATA:
        writeRegister(RegisterFile::Sequencer, sequencer.index, value);
        return;
    case PORT_GC_INDEX:
        graphics.index = value;
        return;
    case PORT_GC_DATA:
        writeRegister(RegisterFile::Graphics, graphics.index, value);
        return;
    case PORT_CRTC_INDEX:
        crtc.index = value;
        return;
    case PORT_CRTC_DATA:
        writeRegister(RegisterFile::Crtc, crtc.index, value);
        return;
    case PORT_DAC_WRITE_INDEX:
        dac.setWriteIndex(value);
        return;
    case PORT_DAC_READ_INDEX:
        dac.setReadIndex(value);
        return;
    case PORT_DAC_DATA:
        dac.writeData(value);
        return;
    default:
        // A port the card does not decode is simply not there.
        if (chip_->writePort(*this, port, value))
            updateWindow();
        return;
    }
}

uint8_t VideoCard::readPort(uint16_t port)
{
    switch (port) {
    case PORT_MISC_READ:
        return misc;
    case PORT_SEQ_INDEX:
        return sequencer.index;
    case PORT_SEQ_DATA:
        return readRegister(RegisterFile::Sequencer, sequencer.index);
    case PORT_GC_INDEX:
        return graphics.index;
    case PORT_GC_DATA:
        return readRegister(RegisterFile::Graphics, graphics.index);
    case PORT_CRTC_INDEX:
        return crtc.index;
    case PORT_CRTC_DATA:
        return readRegister(RegisterFile::Crtc, crtc.index);
    case PORT_DAC_DATA:
        return dac.readData();
    case PORT_INPUT_STATUS:
        return 0;
    default: {
        uint8_t value = 0xFF; // an open bus reads all ones
        if (chip_->readPort(*this, port, value))
            updateWindow();
        return value;
    }
    }
}

void VideoCard::setMode(const ModeEntry& mode)
{
    mode_ = mode;
    sequencer = {};
    graphics = {};
    crtc = {};
    for (int i = 0; i < 5; ++i)
        sequencer[i] = MODE13_SEQUENCER[i];
    for (int i = 0; i < 9; ++i)
        graphics[i] = MODE13_GRAPHICS[i];
    for (int i = 0; i < 25; ++i)
        crtc[i] = MODE13_CRTC[i];
    misc = MODE13_MISC;
    if (mode.form == PixelForm::Text) {
        sequencer[SEQ_MEMORY_MODE] = TEXT_MEMORY_MODE;
        graphics[0x05] = TEXT_GRAPHICS_MODE;
        graphics[0x06] = TEXT_MISC_GRAPHICS;
    }
    VideoMemory::instance().clear();
    chip_->resetBanks(*this);
    updateWindow();
}

void VideoCard::updateWindow()
{
    // GC 06h bits 2-3 place the card's memory: 00 and 01 at A000h, the
    // others at B000h or B800h, which leaves nothing of it at A000h.
    bool atA000 = (graphics[0x06] & 0x0C) < 0x08;
    VideoMemory::instance().moveWindow(atA000 ? chip_->windowOffset(*this) : VIDEO_MEMORY_BYTES);
}

uint32_t ChipModel::displayStart(const VideoCard& card) const
{
    // Without extension bits the start address counts 8-byte units.
    return card.crtcStart() * 8;
}

VideoCard& videoCard()
{
    auto& card = cardSlot();
    if (!card)
        card = std::make_unique<VideoCard>(makeChipModel(installedModel()));
    return *card;
}

std::unique_ptr<ChipModel> makeChipModel(ChipNumber number)
{
    switch (number) {
    case ChipNumber::Paradise:
    case ChipNumber::Vdc600:
        return makeParadise(number);
    case ChipNumber::Ati:
        return makeAti();
    case ChipNumber::Tseng3000:
    case ChipNumber::Tseng4000:
        return makeTseng(number);
    case ChipNumber::Trident:
        return makeTrident();
    case ChipNumber::Video7:
        return makeVideo7();
    case ChipNumber::Oak:
        return makeOak();
    case ChipNumber::AheadA:
    case ChipNumber::AheadB:
        return makeAhead(number);
    case ChipNumber::ChipsTech:
        return makeChipsTech();
    case ChipNumber::Everex:
        return makeEverex();
    case ChipNumber::Vesa:
        return makeVesa();
    case ChipNumber::PlainVga:
        break;
    }
    return makePlainVga();
}

void installVideoCard(int chipModel)
{
    const bool superVga =
        chipModel >= int(ChipNumber::Paradise) && chipModel <= int(ChipNumber::Vesa);
    installedModel() = superVga ? ChipNumber(chipModel) : ChipNumber::PlainVga;
    cardSlot() = std::make_unique<VideoCard>(makeChipModel(installedModel()));
}

namespace {
std::vector<PortAccess>* portTrace = nullptr;
}

void tracePorts(std::vector<PortAccess>* trace)
{
    portTrace = trace;
}

void outb(uint16_t port, uint8_t value)
{
    if (portTrace)
        portTrace->push_back({port, value, true});
    videoCard().writePort(port, value);
}

void outw(uint16_t port, uint16_t value)
{
    outb(port, static_cast<uint8_t>(value));
    outb(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t inb(uint16_t port)
{
    uint8_t value = videoCard().readPort(port);
    if (portTrace)
        portTrace->push_back({port, value, false});
    return value;
}

uint8_t* videoWindow()
{
    static uint8_t* const window = VideoMemory::instance().window();
    return window;
}

// Plane p of an unchained mode holds byte o at video memory 4o + p, so that
// the chained view of mode 13h (linear address a) and the planar view agree.
void planarWrite(uint16_t offset, uint8_t value)
{
    VideoCard& card = videoCard();
    uint8_t mask = card.sequencer[SEQ_MAP_MASK];
    uint8_t* planes = card.memory() + uint32_t(offset) * 4;
    for (int plane = 0; plane < 4; ++plane)
        if (mask & (1 << plane))
            planes[plane] = value;
}

uint8_t planarRead(uint16_t offset)
{
    VideoCard& card = videoCard();
    return card.memory()[uint32_t(offset) * 4 + (card.graphics[GC_READ_MAP] & 3)];
}

} // namespace pc
