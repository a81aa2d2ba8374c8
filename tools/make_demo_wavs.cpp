// Makes the wave files of the demo installation: every file named in the sound folder's
// "新音ファイル.txt" and the three fixed sounds. Each is a short tone or chime of our own,
// 16-bit PCM mono at 22050 Hz, shaped by the role that names it.
//   make_demo_wavs <sound folder>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double hz;      // 0 is a rest
    double seconds;
};

enum class Voice { Sine, Bell, Buzz };

std::vector<std::int16_t> Render(const std::vector<Note>& notes, Voice voice, double level)
{
    std::vector<std::int16_t> out;
    for (const Note& n : notes) {
        const int count = static_cast<int>(n.seconds * kRate);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Short fades at both ends of every note keep it free of clicks.
            const double fade = std::min({1.0, t / 0.005, (n.seconds - t) / 0.01});
            double s = 0.0;
            if (n.hz > 0) {
                const double phase = 2 * kPi * n.hz * t;
                switch (voice) {
                case Voice::Sine: s = std::sin(phase); break;
                case Voice::Bell: s = (std::sin(phase) + 0.4 * std::sin(2.01 * phase)) * std::exp(-4.0 * t) / 1.4; break;
                case Voice::Buzz: s = std::sin(phase) >= 0 ? 0.6 : -0.6; break;
                }
            }
            out.push_back(static_cast<std::int16_t>(std::lround(s * fade * level * 32767)));
        }
    }
    return out;
}

void Put32(std::string& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& b, std::uint16_t v)
{
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string b = "RIFF";
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, kRate);
    Put32(b, kRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    for (std::int16_t s : samples)
        Put16(b, static_cast<std::uint16_t>(s));
    std::ofstream f(path, std::ios::binary);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(f);
}

// The role file is written in CP932; file names on this system are UTF-8.
std::string Cp932ToUtf8(const std::string& in)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return in;
    std::string out(in.size() * 3 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return in;  // already UTF-8, perhaps
    out.resize(out.size() - dstLeft);
    return out;
}

std::string Trim(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const auto z = s.find_last_not_of(" \t");
    return s.substr(a, z - a + 1);
}

// Items separated by commas or line ends, quotes removed.
std::vector<std::string> Items(const std::string& text)
{
    std::vector<std::string> items;
    std::string cur;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == '\r' || c == '\n')) {
            cur = Trim(cur);
            if (!cur.empty())
                items.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    cur = Trim(cur);
    if (!cur.empty())
        items.push_back(cur);
    return items;
}

// A tone for a role; `variant` makes the files of one role sound a little different.
std::vector<std::int16_t> ToneFor(const std::string& role, int variant)
{
    const double lift = 1.0 + 0.06 * variant;
    if (role.rfind("正解音", 0) == 0)
        return Render({{880 * lift, 0.12}, {1318.5 * lift, 0.22}}, Voice::Bell, 0.6);
    if (role.rfind("間違い音", 0) == 0)
        return Render({{160 / lift, 0.18}, {0, 0.04}, {140 / lift, 0.22}}, Voice::Buzz, 0.35);
    if (role.rfind("自己最高音", 0) == 0)
        return Render({{659.3 * lift, 0.1}, {784 * lift, 0.1}, {1046.5 * lift, 0.3}}, Voice::Bell, 0.6);
    if (role.rfind("最高音", 0) == 0)
        return Render({{523.3 * lift, 0.1}, {659.3 * lift, 0.1}, {784 * lift, 0.1}, {1046.5 * lift, 0.25}}, Voice::Bell, 0.6);
    if (role.rfind("不合格音", 0) == 0)
        return Render({{392 / lift, 0.2}, {311.1 / lift, 0.35}}, Voice::Sine, 0.45);
    return Render({{600 * lift, 0.3}}, Voice::Sine, 0.5);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_demo_wavs <sound folder>\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    std::ifstream roleFile(folder + "新音ファイル.txt", std::ios::binary);
    if (!roleFile) {
        std::cerr << "make_demo_wavs: cannot read " << folder << "新音ファイル.txt\n";
        return 1;
    }
    const std::string raw((std::istreambuf_iterator<char>(roleFile)), std::istreambuf_iterator<char>());
    const std::vector<std::string> items = Items(Cp932ToUtf8(raw));

    static const std::set<std::string> roles = {"正解音1", "正解音2", "間違い音1", "間違い音2", "最高音1",
                                                "最高音2", "自己最高音1", "自己最高音2", "自己最高音3", "不合格音1"};
    int written = 0;
    bool failed = false;
    auto emit = [&](const std::string& name, const std::vector<std::int16_t>& samples) {
        if (WriteWav(folder + name + ".wav", samples)) {
            ++written;
        } else {
            std::cerr << "make_demo_wavs: cannot write " << folder << name << ".wav: " << std::strerror(errno) << "\n";
            failed = true;
        }
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!roles.count(items[i]))
            continue;
        const std::string role = items[i];
        int variant = 0;
        for (++i; i < items.size() && items[i] != "*"; ++i)
            emit(items[i], ToneFor(role, variant++));
    }
    emit("最高1", Render({{523.3, 0.09}, {659.3, 0.09}, {784, 0.09}, {1046.5, 0.09}, {1318.5, 0.24}}, Voice::Bell, 0.6));
    emit("合格", Render({{784, 0.12}, {1046.5, 0.3}}, Voice::Bell, 0.6));
    emit("警告1", Render({{1500, 0.08}, {0, 0.05}, {1500, 0.08}}, Voice::Sine, 0.4));
    std::cout << "make_demo_wavs: " << written << " files in " << folder << "\n";
    return failed ? 1 : 0;
}
