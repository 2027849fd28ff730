// make_textures OUT_DIR: writes the planet surfaces, the hull rock, the skies and their icons into
// OUT_DIR/Planets, OUT_DIR/Skies and OUT_DIR/Icons (with the weapon bar's icons), and the UI's shapes and
// icons into OUT_DIR/UI. The same images every run.
#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
#include <string>
#include <vector>

#include "icons.h"
#include "planets.h"
#include "skies.h"
#include "ui_sprites.h"
#include "weapon_icons.h"

using namespace velmora::gen;

namespace {

// Surfaces are 1024 x 512: finer than a planet ever shows on screen, small enough to paint into.
constexpr int kSurfaceW = 1024, kSurfaceH = 512;
constexpr int kSkyW = 2048, kSkyH = 1024;
constexpr int kIconSize = 128;

// Compressing a PNG takes as long as drawing it, so files are written on their own threads while
// the next image is drawn.
class Writer {
  public:
    void Write(Image image, std::string path) {
        pending_.push_back(std::async(std::launch::async, [image = std::move(image), path = std::move(path)] {
            WritePng(image, path);
        }));
    }
    // Waits for every file; rethrows the first failure.
    void Finish() {
        for (auto& f : pending_) f.get();
        pending_.clear();
    }
    ~Writer() {
        for (auto& f : pending_) f.wait();
    }

  private:
    std::vector<std::future<void>> pending_;
};

struct Planet {
    const char* name;
    Image (*make)(int, int);
    glm::vec3 atmosphere;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    const auto start = std::chrono::steady_clock::now();
    try {
        // In the order of the planet chooser.
        const Planet planets[] = {
            {"Earth", MakeEarth, {0.25f, 0.45f, 0.9f}},
            {"Mercury", MakeMercury, {}},
            {"Mars", MakeMars, {0.25f, 0.1f, 0.05f}},
            {"Saturn", MakeSaturn, {0.15f, 0.13f, 0.08f}},
            {"Uranus", MakeUranus, {0.2f, 0.35f, 0.35f}},
            {"Neptune", MakeNeptune, {0.15f, 0.25f, 0.6f}},
            {"Pluto", MakePluto, {}},
            {"Jupiter", MakeJupiter, {0.12f, 0.1f, 0.08f}},
            {"Venus", MakeVenus, {0.35f, 0.25f, 0.1f}},
        };
        Writer writer;
        const Image clouds = MakeEarthClouds(kSurfaceW, kSurfaceH);
        writer.Write(clouds, out + "/Planets/EarthClouds.png");
        const Image ring = MakeSaturnRing(1024, 32);
        writer.Write(ring, out + "/Planets/SaturnRing.png");
        for (const Planet& p : planets) {
            Image surface = p.make(kSurfaceW, kSurfaceH);
            PlanetIconDef icon;
            icon.surface = &surface;
            icon.size = kIconSize;
            icon.atmosphere = p.atmosphere;
            if (std::string(p.name) == "Earth") icon.clouds = &clouds;
            if (std::string(p.name) == "Saturn") icon.ring = &ring;
            writer.Write(PlanetIcon(icon), out + "/Icons/Planet_" + p.name + ".png");
            writer.Write(std::move(surface), out + "/Planets/" + p.name + ".png");
        }
        writer.Write(MakeRock(512), out + "/Planets/Rock.png");
        for (int i = 0; i < kSkyCount; ++i) {
            Image sky = MakeSky(i, kSkyW, kSkyH);
            writer.Write(SkyIcon(sky, kIconSize), out + "/Icons/Sky_" + std::to_string(i) + ".png");
            writer.Write(std::move(sky), out + "/Skies/Nebula" + std::to_string(i) + ".png");
        }
        for (auto& [name, sprite] : MakeUISprites())
            writer.Write(std::move(sprite), out + "/UI/" + name + ".png");
        for (auto& [name, icon] : MakeWeaponIcons())
            writer.Write(std::move(icon), out + "/Icons/" + name + ".png");
        writer.Finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_textures: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("make_textures: wrote %s in %.2f s\n", out.c_str(), seconds);
    return 0;
}
