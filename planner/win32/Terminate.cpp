// The C++ runtime's own end for an uncaught exception writes the exception's
// type, demangled, to the standard error stream, which a windows program has
// not got; for that it carries the runtime's name demangler and formatted
// printing, about a twelfth of Lastora.exe. This one, linked in its place,
// ends the program as that one does after writing.
#include <cstdlib>
#include <exception>

void __gnu_cxx::__verbose_terminate_handler() {
    std::abort();
}
