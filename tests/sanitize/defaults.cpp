// SPDX-License-Identifier: MIT
// Built into every program of a sanitizer build (cmake -DQUORV_SANITIZE=ON):
// the checkers' options and the suppressions of the libraries' own reports,
// so that the program behaves the same whoever starts it (ctest, a smoke
// test's script, a developer by hand).
#include <dlfcn.h>

extern "C" {

// A finding ends the program with a report and status 1; a leak report at
// the end counts as a finding.  (No check of stack use after return: it moves
// locals off the stack, and the tests that watch the stack's depth take it
// from the address of a local.)
const char *__asan_default_options()
{
    return "detect_leaks=1:check_initialization_order=1:"
           "strict_init_order=1:detect_invalid_pointer_pairs=1:strict_string_checks=1";
}

const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// The text of tests/sanitize/lsan.supp (each entry explained there).
const char *__lsan_default_suppressions()
{
    return
#include "lsan_supp.inc"
        ;
}

}  // extern "C"

namespace {

// Allegro loads its sound drivers as modules (dlopen) and unloads them at its
// shut-down, and the ALSA library goes with them.  ALSA keeps its parsed
// configuration in its own globals for the life of the process; once the
// library is unmapped, the leak check at exit finds those blocks unreachable
// and reports them with no name of a library to match a suppression against.
// Keeping ALSA mapped to the end leaves them reachable from its globals, as
// they are in a normal run.  A game without ALSA installed loses nothing.
struct KeepSoundLibraryMapped {
    KeepSoundLibraryMapped() { dlopen("libasound.so.2", RTLD_LAZY | RTLD_NODELETE); }
} keep_sound_library_mapped;

}  // namespace
