#pragma once

// The busy cursor over the whole program while a long command runs, restored on every way out.
namespace zv {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace zv
