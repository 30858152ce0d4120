// The boundary of the save layer's operations: a failure inside travels as
// an exception carrying its sentence and leaves as false with that sentence
// in the error text; the output is replaced only on success.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace VantorSave {

template <typename Out, typename Work>
bool Guarded(Work work, Out& out, std::string& error) {
    try {
        Out result = work();
        out = std::move(result);
        error.clear();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace VantorSave
