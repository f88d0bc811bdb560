#pragma once
// Captures every log line while it lives.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/AGLog.h"

class LogCapture {
public:
    LogCapture() { AGSetLogSink(&LogCapture::Sink, this); }
    ~LogCapture() { AGSetLogSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    // True when some captured line contains the text.
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    // The number of captured lines that contain the text.
    size_t Count(const std::string& text) const {
        return size_t(std::count_if(m_lines.begin(), m_lines.end(),
                                    [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    void Clear() { m_lines.clear(); }

private:
    static void Sink(void* context, const char* line) { static_cast<LogCapture*>(context)->m_lines.emplace_back(line); }
    std::vector<std::string> m_lines;
};
