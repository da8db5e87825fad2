#pragma once
// LinkCheck: which outside links the game may hand to a platform's opener — plain http and https
// addresses only — shared by every opener so that none lets a script or a file through.

#include <string>
#include <string_view>

namespace engine {

class LinkCheck {
public:
    // Empty when `url` may be opened; otherwise what is wrong with it.
    static std::string Refusal(std::string_view url);
    // The URL as it may go into a log line: printable, and short.
    static std::string Printable(std::string_view url);
};

}  // namespace engine
