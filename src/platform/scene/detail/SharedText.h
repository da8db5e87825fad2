#pragma once
// SharedText: a string many loaded nodes hold the same copy of (the file that wrote them), read as
// a std::string.

#include <memory>
#include <string>
#include <string_view>

namespace engine::detail {

class SharedText {
public:
    SharedText() : text_(Empty()) {}
    explicit SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }  // NOLINT: reads as the text
    operator std::string_view() const { return *text_; }    // NOLINT: reads as the text
    bool empty() const { return text_->empty(); }

    friend bool operator==(const SharedText& a, const SharedText& b) { return *a.text_ == *b.text_; }
    friend bool operator==(const SharedText& a, const std::string& b) { return *a.text_ == b; }
    friend bool operator==(const SharedText& a, std::string_view b) { return *a.text_ == b; }

private:
    static const std::shared_ptr<const std::string>& Empty() {
        static const auto empty = std::make_shared<const std::string>();
        return empty;
    }

    std::shared_ptr<const std::string> text_;
};

}  // namespace engine::detail
