// The replay page's template, built in from page.html, page.css and page.js by embed.cmake.
#pragma once

namespace replay {

// The whole page, with the markers @REPLAY_TITLE@ and @REPLAY_DATA@ still in it.
const char* PageTemplate();

}  // namespace replay
