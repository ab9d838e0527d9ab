// The SDL2 window presenter: a window of the screen's size times the scale,
// a streaming texture that each present fills from the scan-out.

#include "platform/video/presenter_host.h"

#include <SDL.h>
#include <cstdio>

namespace host {
namespace {

class SdlPresenter final : public Presenter {
public:
    explicit SdlPresenter(int scale) : scale_(scale) {}

    ~SdlPresenter() override
    {
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "lumo: SDL video: %s\n", SDL_GetError());
            return false;
        }
        window_ = SDL_CreateWindow("Lumo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale_,
                                   480 * scale_, SDL_WINDOW_HIDDEN);
        if (window_)
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            std::fprintf(stderr, "lumo: SDL window: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }

    void show(const pc::Frame& frame) override
    {
        SDL_PumpEvents();
        if (frame.empty()) {
            SDL_HideWindow(window_);
            return;
        }
        if (frame.width != width_ || frame.height != height_) {
            if (texture_)
                SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24,
                                         SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
            width_ = frame.width;
            height_ = frame.height;
            SDL_SetWindowSize(window_, width_ * scale_, height_ * scale_);
        }
        if (!texture_)
            return;
        SDL_UpdateTexture(texture_, nullptr, frame.rgb.data(), frame.width * 3);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        SDL_ShowWindow(window_);
    }

    bool isWindow() const override { return true; }
    int scale() const override { return scale_; }

private:
    int scale_;
    int width_ = 0, height_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

} // namespace

std::unique_ptr<Presenter> makeWindowPresenter(int scale)
{
    auto presenter = std::make_unique<SdlPresenter>(scale);
    if (!presenter->open())
        return nullptr;
    return presenter;
}

} // namespace host
