#pragma once
// The three ways the program tells the user something, each its own type so that one cannot be
// handed in where another is expected: an error box, a notice, a line on standard error.

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace dudi {

template <class Tag> class TextCallback;

template <class T> inline constexpr bool kIsTextCallback = false;
template <class Tag> inline constexpr bool kIsTextCallback<TextCallback<Tag>> = true;

template <class Tag> class TextCallback {
public:
    /// Any callable taking the text, but never a callback of another kind.
    template <class F>
    requires(!kIsTextCallback<std::remove_cvref_t<F>> && std::invocable<F&, const std::string&>)
        TextCallback(F f) // not explicit: named fields are given lambdas
        : m_call(std::move(f)) {}

    void operator()(const std::string& text) const { m_call(text); }

private:
    std::function<void(const std::string&)> m_call;
};

/// Shows a modal error box with one OK button.
using ShowError = TextCallback<struct ErrorBoxTag>;
/// Tells the user something without waiting for an answer.
using ShowNotice = TextCallback<struct NoticeTag>;
/// Reports a failure where nobody has to answer it (standard error).
using PrintError = TextCallback<struct StandardErrorTag>;

} // namespace dudi
