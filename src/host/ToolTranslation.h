#pragma once

class QTranslator;

namespace tallyboard {

// The tool's own texts in the application's language: a translator installed in the application
// while any tool lives, and taken out with the last one. A language without a translation keeps
// the English source texts.
class ToolTranslation {
public:
    ToolTranslation();
    ~ToolTranslation();
    ToolTranslation(const ToolTranslation&) = delete;
    ToolTranslation& operator=(const ToolTranslation&) = delete;
};

} // namespace tallyboard
