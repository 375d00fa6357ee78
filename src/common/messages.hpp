#pragma once
// How the engine talks to the user. The engine never opens a dialog: it
// reports through a Messenger, which the screens answer with message boxes,
// ber-cli with text on standard error and options, and tests with scripted
// answers.
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ber {

class Messenger {
public:
    virtual ~Messenger() = default;
    virtual void info(const std::string& text) = 0;
    virtual void warning(const std::string& text) = 0;
    // A Yes/No question with its caption ("Figyelmeztetés", ...). Returns true
    // for Yes.
    virtual bool ask(const std::string& caption, const std::string& text) = 0;
};

// An operation refused before it changed anything; what() is the system's
// message for the user. field() is the stored field the refusal is about
// ("alapber", "adojel", ...), empty when it names none: a screen takes the
// user to the box of that field.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& message, std::string field = {})
        : std::runtime_error(message), field_(std::move(field)) {}
    explicit Refusal(const char* message, std::string field = {})
        : std::runtime_error(message), field_(std::move(field)) {}
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

// Records everything and answers questions from a script (then with
// `default_answer`). Used by tests, and by ber-cli to print afterwards.
class RecordingMessenger : public Messenger {
public:
    struct Entry {
        enum Kind { Info, Warning, Question } kind;
        std::string caption;
        std::string text;
        bool answer = false;
    };

    explicit RecordingMessenger(bool default_answer = false) : default_answer_(default_answer) {}
    void script(bool answer) { answers_.push_back(answer); }

    void info(const std::string& text) override { log_.push_back({Entry::Info, {}, text}); }
    void warning(const std::string& text) override { log_.push_back({Entry::Warning, {}, text}); }
    bool ask(const std::string& caption, const std::string& text) override {
        bool a = default_answer_;
        if (!answers_.empty()) {
            a = answers_.front();
            answers_.pop_front();
        }
        log_.push_back({Entry::Question, caption, text, a});
        return a;
    }

    const std::vector<Entry>& log() const { return log_; }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& e : log_) out.push_back(e.text);
        return out;
    }
    void clear() { log_.clear(); }

private:
    bool default_answer_;
    std::deque<bool> answers_;
    std::vector<Entry> log_;
};

}  // namespace ber
