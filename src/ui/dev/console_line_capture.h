#pragma once

#include <functional>
#include <string>

namespace quorvane {

// While it exists, every console line is printed as before (to the hook that was installed, or to the
// console) and then handed to `keep`; destroying it puts the previous hook back. Made by the spectated
// match screen for the life of one match.
class ConsoleLineCapture {
public:
    explicit ConsoleLineCapture(std::function<void(const std::string&)> keep);
    ~ConsoleLineCapture();
    ConsoleLineCapture(const ConsoleLineCapture&) = delete;
    ConsoleLineCapture& operator=(const ConsoleLineCapture&) = delete;

    // Whether a capture is installed anywhere in the process.
    static bool isActive();

private:
    std::function<void(const std::string&)> previous_;
};

}  // namespace quorvane
