#pragma once

#include <stdexcept>
#include <string>

// A stream load or save of the text control that could not be completed.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
