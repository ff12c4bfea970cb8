#pragma once

#include <cstdint>
#include <string>

namespace mawarin {

// The help window's pages, from 1: the captions of its tabs and the text of each page. The texts
// end their lines in carriage returns and keep an empty line between paragraphs.
inline constexpr std::int32_t kHelpPageCount = 6;

// The captions of the tabs, in page order, separated by carriage returns.
std::string HelpCaptions();
// Empty for a page that does not exist.
std::string HelpText(std::int32_t page);

}  // namespace mawarin
