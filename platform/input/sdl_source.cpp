// The input source of interactive runs: the SDL2 event queue of the
// presenter's window. Mouse motion is taken relative with the host pointer
// grabbed, so the program's own pointer is the only one; keys become the
// bytes the BIOS would queue. The presenter owns SDL's video subsystem; until
// it has started it there are no events, and the source only keeps time.

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/input/input_source.h"
#include "platform/input/interrupts.h"
#include "platform/input/keyboard.h"
#include "platform/input/keymap.h"
#include "platform/input/mouse_driver.h"
#include "platform/video/presenter.h"

namespace host {
namespace {

std::optional<HostKey> specialKeyOf(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return HostKey::Enter;
    case SDLK_ESCAPE:
        return HostKey::Escape;
    case SDLK_TAB:
        return HostKey::Tab;
    case SDLK_BACKSPACE:
        return HostKey::Backspace;
    case SDLK_UP:
        return HostKey::Up;
    case SDLK_DOWN:
        return HostKey::Down;
    case SDLK_LEFT:
        return HostKey::Left;
    case SDLK_RIGHT:
        return HostKey::Right;
    case SDLK_HOME:
        return HostKey::Home;
    case SDLK_END:
        return HostKey::End;
    case SDLK_PAGEUP:
        return HostKey::PageUp;
    case SDLK_PAGEDOWN:
        return HostKey::PageDown;
    case SDLK_INSERT:
        return HostKey::Insert;
    case SDLK_DELETE:
        return HostKey::Delete;
    default:
        break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<HostKey>(static_cast<int>(HostKey::F1) + (sym - SDLK_F1));
    return std::nullopt;
}

KeyModifiers modifiersOf(Uint16 mod)
{
    KeyModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    return m;
}

uint8_t shiftStateOfSdl(Uint16 mod)
{
    uint8_t state = 0;
    if (mod & KMOD_RSHIFT)
        state |= SHIFT_RIGHT;
    if (mod & KMOD_LSHIFT)
        state |= SHIFT_LEFT;
    if (mod & KMOD_CTRL)
        state |= SHIFT_CTRL;
    if (mod & KMOD_ALT)
        state |= SHIFT_ALT;
    return state;
}

class SdlInputSource final : public InputSource {
public:
    void pump() override
    {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return;
        // After a key or a button the rest waits for the next pump, so that
        // the program reads the key with the shift state it was typed with
        // and sees the button before the motion that came after it.
        bool rest = false;
        while (!held.empty() && !rest && !waitsForPointer(held.front())) {
            SDL_Event event = held.front();
            held.pop_front();
            rest = handle(event);
        }
        SDL_Event event;
        if (held.empty())
            while (!rest && SDL_PollEvent(&event)) {
                if (waitsForPointer(event)) {
                    held.push_back(event);
                    break;
                }
                rest = handle(event);
            }
        // Behind an event that waits, the later ones wait too, in order.
        if (!held.empty())
            while (SDL_PollEvent(&event))
                held.push_back(event);
        int64_t tick = tickIndexAt(realClock.nowMicroseconds());
        if (tick != lastFrameTick) {
            lastFrameTick = tick;
            presentFrame();
        }
    }

    void idle() override
    {
        presentFrame();
        int64_t now = realClock.nowMicroseconds();
        int64_t wait = tickStartMicroseconds(tickIndexAt(now) + 1) - now;
        // A changed picture that the display's rate held back is shown as
        // soon as it may be.
        if (auto frame = heldFrameDelay())
            wait = std::min(wait, *frame);
        int waitMs = static_cast<int>((wait + 999) / 1000);
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_WaitEventTimeout(nullptr, waitMs);
        else
            SDL_Delay(static_cast<Uint32>(waitMs));
        // The next wait presents what the program draws meanwhile.
        lastFrameTick = tickIndexAt(realClock.nowMicroseconds());
        pump();
    }

    Clock& clock() override { return realClock; }

private:
    // A button that goes down or up right after motion waits for the tick
    // that moves the program's pointer there: the program takes a click
    // where its pointer is, and the person clicked where they saw it.
    bool waitsForPointer(const SDL_Event& event) const
    {
        return (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
               motionTick == deliveredTicks();
    }

    // True when the rest of the events waits for the next pump.
    bool handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            std::fflush(stdout);
            std::fprintf(stderr, "%s: the window was closed\n", program_invocation_short_name);
            std::exit(0);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                SDL_SetRelativeMouseMode(SDL_TRUE);
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                repaintScreen();
            return false;
        case SDL_MOUSEMOTION: {
            if (!SDL_GetRelativeMouseMode())
                SDL_SetRelativeMouseMode(SDL_TRUE);
            // Host pixels of a scaled window become screen pixels; what is
            // left over waits for the next motion.
            int scale = presenterScale() > 0 ? presenterScale() : 1;
            restX += event.motion.xrel;
            restY += event.motion.yrel;
            if (restX / scale != 0 || restY / scale != 0) {
                mouseMotion(restX / scale, restY / scale);
                motionTick = deliveredTicks();
            }
            restX %= scale;
            restY %= scale;
            return false;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                   : -1;
            mouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            return button >= 0;
        }
        case SDL_KEYUP:
            setShiftState(shiftStateOfSdl(event.key.keysym.mod));
            return false;
        case SDL_KEYDOWN:
            return keyDown(event.key.keysym);
        case SDL_TEXTINPUT: {
            bool queued = false;
            for (const char* c = event.text.text; *c; ++c)
                if (*c >= 32 && *c <= 126)
                    queued = pushKey(static_cast<uint8_t>(*c), 0) || queued;
            return queued;
        }
        default:
            return false;
        }
    }

    bool keyDown(const SDL_Keysym& keysym)
    {
        setShiftState(shiftStateOfSdl(keysym.mod));
        KeyModifiers modifiers = modifiersOf(keysym.mod);
        std::optional<DosKey> bytes;
        if (auto special = specialKeyOf(keysym.sym))
            bytes = translateKey(*special, 0, modifiers);
        else if ((modifiers.ctrl || modifiers.alt) && keysym.sym >= 32 && keysym.sym <= 126)
            bytes = translateKey(HostKey::Character, static_cast<char>(keysym.sym), modifiers);
        // Plain printable keys arrive as text input, in the host's layout.
        if (!bytes)
            return false;
        return pushKey(bytes->ascii, bytes->scan);
    }

    RealClock realClock;
    int64_t lastFrameTick = -1;
    int restX = 0, restY = 0;
    long motionTick = -1; // the tick count when motion last reached the driver
    std::deque<SDL_Event> held;
};

} // namespace

std::unique_ptr<InputSource> makeSdlInputSource()
{
    // SDL's stand-in drivers open windows that nobody can type into.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return nullptr;
    return std::make_unique<SdlInputSource>();
}

} // namespace host
