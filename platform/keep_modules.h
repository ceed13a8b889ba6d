#pragma once
// Headless runs (tests, the sanitizer build) keep every shared library loaded once SDL has brought in
// the GL driver: SDL unloads the driver with the last window, after which the leak checker can no
// longer name it and its suppressions for the system's drivers stop applying.

namespace plat {

void KeepLoadedModules();

}  // namespace plat
