#pragma once

// Switches the window's change handlers off for a programmatic change of the text and on
// again when it goes, whatever happened in between. `restore` puts back the state it found
// instead, for changes made inside another one.
class EventsPause {
public:
    enum class End { SwitchOn, Restore };
    explicit EventsPause(bool& eventsOn, End end = End::SwitchOn)
        : eventsOn_(eventsOn), before_(eventsOn), end_(end) {
        eventsOn_ = false;
    }
    ~EventsPause() { eventsOn_ = end_ == End::SwitchOn ? true : before_; }
    EventsPause(const EventsPause&) = delete;
    EventsPause& operator=(const EventsPause&) = delete;

private:
    bool& eventsOn_;
    bool before_;
    End end_;
};
