#pragma once

#include <stdexcept>
#include <string>

// A stream load or save of the text control that could not be completed.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A load that failed because the stream could not be read to its end: a failed load, never a
// shorter text.
class EStreamReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
