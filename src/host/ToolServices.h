#pragma once

namespace tallyboard {

// What the tools install in the application while any of them lives, taken out with the last one:
// a translator of the tool's own texts for the application's language (a language without one
// keeps the English source texts), and the accessible interfaces of the tree controls.
class ToolServices {
public:
    ToolServices();
    ~ToolServices();
    ToolServices(const ToolServices&) = delete;
    ToolServices& operator=(const ToolServices&) = delete;
};

} // namespace tallyboard
