#include "platform/core/LinkCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

constexpr std::size_t kMaxLength = 2048;
constexpr std::size_t kLoggedLength = 120;
constexpr std::array<std::string_view, 2> kSchemes = {"http://", "https://"};

// The size test comes first because std::equal reads prefix.size() characters of `text`.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string LinkCheck::Printable(std::string_view url) {
    std::string out(url.substr(0, kLoggedLength));
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
    }
    if (url.size() > kLoggedLength) out += "...";
    return out;
}

std::string LinkCheck::Refusal(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > kMaxLength) return fmt::format("it is longer than {} characters", kMaxLength);
    const auto scheme = std::find_if(kSchemes.begin(), kSchemes.end(),
                                     [url](std::string_view s) { return StartsWithNoCase(url, s); });
    if (scheme == kSchemes.end()) return "only http:// and https:// links are opened";
    const bool plain = std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f;
    });
    if (!plain) return "it holds spaces, control or non-ASCII characters (percent-encode them)";
    const std::string_view rest = url.substr(scheme->size());
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return "it names no host";
    return {};
}

}  // namespace engine
