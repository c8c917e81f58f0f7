// Writes the intro movie's pictures as SVG frames, 1280x720 at k_framesPerSecond: the salon's
// sign swings in with its bulbs twinkling, the eight customers pop up one after another and
// wave, then the title grows in among sparkles. The content build rasterises the frames and
// encodes them with the intro jingle (make-movie.sh). The same frames every build.
//
// usage: moviegen OUTPUT_DIR     (writes OUTPUT_DIR/frame_000.svg ...)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

namespace {

// Movement timed in seconds keeps its pace if this changes, but the bulbs, waves and sparkles step
// by frame number, so they would speed up or slow down with it.
constexpr int k_framesPerSecond = 4;
constexpr double k_seconds = 16.0;
// Width and height reach only the root svg element. The drawing code uses literal coordinates for
// 1280x720 and sets no viewBox, so a new size here would crop or pad the picture, not scale it.
constexpr int k_width = 1280;
constexpr int k_height = 720;
constexpr double k_pi = std::numbers::pi;

// 0 before in_start, 1 after in_start + in_length, an overshooting ease between.
double PopIn(double in_t, double in_start, double in_length) {
    // Clamping holds the result at its end values outside the interval. With u = x - 1 the cubic
    // gives 1 - 2.70158 + 1.70158 = 0 at the start and 1 at the end, peaking near 1.10 at x =
    // 0.58.
    const double x = std::clamp((in_t - in_start) / in_length, 0.0, 1.0);
    const double c = 1.70158;
    return 1.0 + (c + 1.0) * std::pow(x - 1.0, 3.0) + c * std::pow(x - 1.0, 2.0);
}

// Colours are SVG fill values, written into the markup unchanged.
struct Customer {
    const char* m_skin;
    const char* m_hair;
    const char* m_outfit;
    bool m_longHair;
};

// Array order is both left-to-right position and order of appearance. Frame loops over exactly
// eight entries, so its count and spacing must change along with this table.
constexpr Customer k_customers[8] = {
    {"#f5d0b5", "#6b3e26", "#ff7eb6", true},  {"#8d5a3b", "#1f1b1a", "#7ec8ff", false},
    {"#f1c27d", "#e8b04a", "#b58cff", true},  {"#c68642", "#3b2417", "#7ee0b0", true},
    {"#ffdbac", "#c0392b", "#ffd166", false}, {"#e0ac69", "#2e1e12", "#ff9f6e", true},
    {"#5c3a21", "#111111", "#f78fb3", true},  {"#fce3d0", "#8e6fd8", "#64d2d2", false},
};

void Sign(std::ostream& io_svg, double in_t, int in_frame) {
    // The drop carries the board's top edge from y = -220, out of view, to y = 30, passing it
    // briefly because of the overshoot.
    const double drop = PopIn(in_t, 0.0, 1.5);
    // A sine in degrees under a decaying exponential: the limit is 4 degrees at the start and
    // about 1.5 after four seconds.
    const double swing = 4.0 * std::sin(in_t * 2.0) * std::exp(-in_t * 0.25);
    io_svg << "<g transform='translate(640 " << (-220.0 + 250.0 * drop) << ") rotate(" << swing << ")'>"
           << "<line x1='-170' y1='-60' x2='-150' y2='0' stroke='#8a6d5a' stroke-width='4'/>"
           << "<line x1='170' y1='-60' x2='150' y2='0' stroke='#8a6d5a' stroke-width='4'/>"
           << "<rect x='-230' y='0' width='460' height='150' rx='36' fill='#ff5fa2' stroke='#fff' stroke-width='8'/>"
           << "<text x='0' y='100' font-family='DejaVu Sans' font-weight='bold' font-size='78' text-anchor='middle' "
              "fill='#fff'>SALON</text>";
    // Bulbs round the board, every other one lit in turn.
    for (int i = 0; i < 14; ++i) {
        const double x = -205.0 + i * (410.0 / 13.0);
        // Parity of bulb plus frame flips every frame, so neighbours alternate. The top and bottom
        // bulbs of a column share the value.
        const bool lit = (i + in_frame) % 2 == 0;
        for (double y : {14.0, 136.0}) {
            io_svg << "<circle cx='" << x << "' cy='" << y << "' r='7' fill='" << (lit ? "#fff6a8" : "#ffc2dc") << "'/>";
        }
    }
    io_svg << "</g>";
}

// The local origin is the middle of the body's bottom edge, with negative y upwards. Translating
// before scaling keeps that point at y = 700, so a figure grows up from the floor. The arm is
// drawn hanging down; turning it by -150 degrees raises it, and in_wave swings it about that pose.
void Figure(std::ostream& io_svg, const Customer& in_customer, double in_x, double in_scale, double in_wave) {
    io_svg << "<g transform='translate(" << in_x << " 700) scale(" << in_scale << ")'>";
    // Body, then the still arm and the waving one (pivoting at the shoulder).
    io_svg << "<path d='M-48 0 Q-52 -110 0 -120 Q52 -110 48 0 Z' fill='" << in_customer.m_outfit << "'/>"
           << "<rect x='-50' y='-112' width='14' height='70' rx='7' fill='" << in_customer.m_skin
           << "' transform='rotate(12 -43 -110)'/>"
           << "<g transform='rotate(" << (-150.0 + in_wave) << " 40 -108)'>"
           << "<rect x='33' y='-108' width='14' height='72' rx='7' fill='" << in_customer.m_skin << "'/>"
           << "<circle cx='40' cy='-36' r='11' fill='" << in_customer.m_skin << "'/></g>";
    // Head with hair, eyes, cheeks and a smile.
    if (in_customer.m_longHair) {
        // Long hair must come before the head circle, which then covers its middle and leaves hair
        // showing at the sides and over the shoulders.
        io_svg << "<path d='M-46 -150 Q-50 -230 0 -232 Q50 -230 46 -150 L46 -110 L-46 -110 Z' fill='"
               << in_customer.m_hair << "'/>";
    }
    io_svg << "<circle cx='0' cy='-170' r='42' fill='" << in_customer.m_skin << "'/>"
           << "<path d='M-44 -175 Q-40 -222 0 -220 Q40 -222 44 -175 Q20 -196 -44 -175 Z' fill='" << in_customer.m_hair
           << "'/>"
           << "<circle cx='-15' cy='-168' r='5' fill='#3a2a2a'/><circle cx='15' cy='-168' r='5' fill='#3a2a2a'/>"
           << "<circle cx='-26' cy='-152' r='7' fill='#ff9bb5' opacity='0.6'/>"
           << "<circle cx='26' cy='-152' r='7' fill='#ff9bb5' opacity='0.6'/>"
           << "<path d='M-14 -147 Q0 -134 14 -147' stroke='#b03060' stroke-width='4' fill='none' stroke-linecap='round'/>"
           << "</g>";
}

// The star's points lie one unit from its centre, so in_size is its radius in pixels.
void Sparkle(std::ostream& io_svg, double in_x, double in_y, double in_size, const char* in_colour) {
    io_svg << "<path transform='translate(" << in_x << ' ' << in_y << ") scale(" << in_size
           << ")' d='M0 -1 Q0.15 -0.15 1 0 Q0.15 0.15 0 1 Q-0.15 0.15 -1 0 Q-0.15 -0.15 0 -1 Z' fill='" << in_colour
           << "'/>";
}

void Title(std::ostream& io_svg, double in_t, int in_frame) {
    const double grow = PopIn(in_t, 9.5, 1.2);
    if (grow <= 0.0) return;
    // The outlined copy goes first; the pink copy then hides the inner half of its 14-unit stroke,
    // leaving about 7 units of outline around the letters.
    io_svg << "<g transform='translate(640 330) scale(" << grow << ")'>"
           << "<text x='0' y='0' font-family='DejaVu Sans' font-weight='bold' font-size='112' text-anchor='middle' "
              "fill='#fff' stroke='#c2185b' stroke-width='14' stroke-linejoin='round'>Makeover</text>"
           << "<text x='0' y='0' font-family='DejaVu Sans' font-weight='bold' font-size='112' text-anchor='middle' "
              "fill='#ff4f9a'>Makeover</text>"
           << "</g>";
    const double sparkles[6][2] = {{300, 250}, {980, 240}, {260, 380}, {1010, 390}, {420, 200}, {860, 420}};
    for (int i = 0; i < 6; ++i) {
        // Size swings between 8 and 28 pixels, times the title's growth. Adding i puts the
        // sparkles out of step with one another.
        const double size = (18.0 + 10.0 * std::sin(in_frame * 1.3 + i)) * grow;
        Sparkle(io_svg, sparkles[i][0], sparkles[i][1], size, i % 2 == 0 ? "#fff6a8" : "#ffffff");
    }
}

// SVG paints in document order, so the calls below set the layering: wall, stripes, floor, sign,
// customers, title.
std::string Frame(int in_frame) {
    // The cast avoids integer division, which would hold t still for four frames at a time.
    const double t = static_cast<double>(in_frame) / k_framesPerSecond;
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << k_width << "' height='" << k_height << "'>"
        << "<defs><linearGradient id='wall' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#ffe3f1'/>"
           "<stop offset='1' stop-color='#d9c8ff'/></linearGradient></defs>"
        << "<rect width='1280' height='720' fill='url(#wall)'/>";
    for (int stripe = 0; stripe < 16; stripe += 2) {
        svg << "<rect x='" << stripe * 80 << "' y='0' width='80' height='720' fill='#ffffff' opacity='0.18'/>";
    }
    svg << "<rect y='640' width='1280' height='80' fill='#f7b6d2'/>";
    Sign(svg, t, in_frame);
    for (int i = 0; i < 8; ++i) {
        // Starts are 0.6 seconds apart, as long as one pop, so each customer finishes as the next
        // begins. The last runs from 6.2 to 6.8 seconds, well before the title at 9.5.
        const double scale = 1.2 * PopIn(t, 2.0 + 0.6 * i, 0.6);
        if (scale <= 0.0) continue;
        // A quarter turn per frame gives 0, 35, 0, -35 degrees, one wave every four frames; adding
        // i shifts each neighbour by one step.
        const double wave = 35.0 * std::sin(k_pi * 0.5 * (in_frame + i));
        Figure(svg, k_customers[i], 100.0 + i * 154.0, scale, wave);
    }
    Title(svg, t, in_frame);
    svg << "</svg>\n";
    return svg.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: moviegen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    // 16.0 * 4 gives 64 frames, numbered 000 to 063.
    const int frames = static_cast<int>(k_seconds * k_framesPerSecond);
    for (int i = 0; i < frames; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "frame_%03d.svg", i);
        std::ofstream file(out / name);
        file << Frame(i);
        // A failed open also leaves the stream in a failed state, so this test covers both opening
        // and inserting. Stopping here leaves the earlier frames on disk.
        if (!file) {
            std::fprintf(stderr, "moviegen: cannot write %s\n", (out / name).string().c_str());
            return 1;
        }
    }
    return 0;
}
