// SPDX-License-Identifier: MIT
// The soak: many puzzles and many new games in one run of the game, headless
// on the virtual clock, with a referee watching every stop and every pick.
//
//   quorv_soak [--puzzles N] [--games G] [--seed S] [--until-win]
//              [--no-computers] [--modes 1|2|12] [--memcheck]
//
// The run plays G games one after another in one process, each started as a
// player starts a new game, with settings that go round every mode, seat
// count, number of computer seats and skill.  A game ends when its share of
// the N puzzles has been played (a new game is then asked for, as the menu
// does), or at the win dialog (a new game, or play on); with --until-win only
// at the win dialog.  The human seats are played by the harness: it stops the
// bar at a random moment and clicks free letters, mostly good ones.
//
// The referee keeps its own books from the rules and compares them with what
// the game does, and the run fails on the first difference:
//   - money: a pick never makes or loses money (a hit moves exactly the pot
//     into the picking seat's bank, a miss or a free letter changes nothing);
//     a stop on a money position adds exactly its value to the pot and
//     touches no bank; the double doubles the pot, the bandit empties it, the
//     bonus adds a multiple of 100 up to 14,900, the grab bonus and the free
//     letter leave it, and only the grab bonus touches a bank (the playing
//     seat's);
//   - no key is picked twice in a puzzle, and a human's click picks the key
//     clicked;
//   - every turn ends: every stop but an end-of-turn one is followed by a
//     pick, no turn picks more than 26 letters, the game never goes two
//     virtual minutes without a stop or a pick, and the turn passes exactly on
//     misses and end-of-turn stops, to the next seat in order;
//   - the rotation order: the puzzles come in the order of the state file's
//     marker (its own model, not the game's slot number), the file on disk
//     holds the marker of the next slot after every puzzle start, and a puzzle
//     ends exactly when its last letter has been picked;
//   - the win dialog opens on the very pick (or grab bonus) that first brings
//     a bank to the target, and only then.
//
// Resources are measured at the start of every game: the heap in use, the
// resident memory, the open descriptors and the depth of the stack.  After
// the last game one more is started and the run ends there with Escape; the
// figures then must equal those at the start of the second game (after a
// first, warm-up game), the resident memory within a small margin.  Under a
// memory checker (--memcheck), which keeps the heap itself, they are only
// printed.
//
// The library's flood fill keeps its segments in a scratch buffer that only
// grows, to the most any fill has needed so far: a label painted over a
// shape the run had not met before grew it by 1 KB in some late game of one
// seed in ten.  The soak grows it once at the start to the most a fill of a
// 640x480 picture can need, so that no fill of the game grows it again.
//
// Without --seed the run draws its seed afresh and prints it first, so that a
// failure can be played again with --seed.
//
// Prints its figures; exits 0 when every check held, 1 otherwise.
#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <malloc.h>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "catalogue.h"
#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

constexpr int MUSIC = 74, STOP_SOUND = 75, POP = 154, SOLVED_OR_WIN = 219, DIALOG_CLICK = 173,
              SOLVED_CLICK = 157, SPIN_SOUND = 71, END_OF_TURN = 155;
constexpr int STOP_X = 583, STOP_Y = 254;
constexpr long QUIET_LIMIT_MS = 120000;   // virtual ms without a stop or a pick
constexpr long RSS_MARGIN_KB = 1024;

struct Options {
    long puzzles = 300;
    int games = 30;
    unsigned seed = 0;
    bool seed_given = false;
    bool until_win = false;
    bool computers = true;
    bool mode1 = true, mode2 = true;
    bool memcheck = false;    // under a memory checker, which keeps the heap itself
};

// The money positions of the bar and their values, from the rules; 0 for the
// special positions.
int value_of(int pos)
{
    switch (pos) {
    case 2: case 17: return 5000;
    case 4: case 21: return 100;
    case 5: return 400;
    case 7: case 14: return 200;
    case 8: case 13: return 2000;
    case 9: return 600;
    case 15: return 1000;
    case 16: return 500;
    case 19: return 800;
    case 20: return 4000;
    default: return 0;
    }
}
bool end_of_turn(int pos) { return pos == 2 || pos == 17; }

// The heap the process holds, to the byte: every allocation of the program
// and of the libraries it uses goes through these, which count what they hand
// out (the allocator's own free lists and caches do not count).  Under
// AddressSanitizer its allocator keeps the same figure.
#if defined(__SANITIZE_ADDRESS__)
}  // namespace
extern "C" size_t __sanitizer_get_current_allocated_bytes();
namespace {
long heap_in_use() { return static_cast<long>(__sanitizer_get_current_allocated_bytes()); }
constexpr bool kSanitizedHeap = true;
#else
std::atomic<long> held{0};
long heap_in_use() { return held.load(); }
constexpr bool kSanitizedHeap = false;
}  // namespace
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    if (p) held += static_cast<long>(malloc_usable_size(p));
    return p;
}
void *calloc(size_t n, size_t size)
{
    void *p = __libc_calloc(n, size);
    if (p) held += static_cast<long>(malloc_usable_size(p));
    return p;
}
void *realloc(void *old, size_t n)
{
    const long before = old ? static_cast<long>(malloc_usable_size(old)) : 0;
    void *p = __libc_realloc(old, n);
    if (p || n == 0) held -= before;
    if (p) held += static_cast<long>(malloc_usable_size(p));
    return p;
}
void free(void *p)
{
    if (p) held -= static_cast<long>(malloc_usable_size(p));
    __libc_free(p);
}
void *memalign(size_t align, size_t n)
{
    void *p = __libc_memalign(align, n);
    if (p) held += static_cast<long>(malloc_usable_size(p));
    return p;
}
void *aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void **out, size_t align, size_t n)
{
    void *p = memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}  // extern "C"
namespace {
#endif

// The flood fill's scratch buffer at its largest for a 640x480 picture: a
// fill of a comb whose teeth cut every row into 320 one-pixel segments.
void grow_flood_scratch()
{
    BITMAP *comb = create_bitmap(640, 480);
    if (!comb) return;
    clear_to_color(comb, 0);
    for (int x = 1; x < 640; x += 2) vline(comb, x, 1, 479, 1);
    floodfill(comb, 0, 0, 2);
    destroy_bitmap(comb);
}

struct Resources {
    long heap = 0;            // bytes in use
    long rss_kb = 0;
    int fds = 0;
    std::uintptr_t stack = 0; // the frame at the game start's music
};

int open_descriptors()
{
    int count = 0;
    DIR *d = opendir("/proc/self/fd");
    if (!d) return -1;
    while (dirent *e = readdir(d))
        if (e->d_name[0] != '.') count++;
    closedir(d);
    return count - 1;   // the directory's own
}

long resident_kb()
{
    long pages = 0, resident = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Money {
    long pot = 0;
    long bank[7] = {0};
    bool operator==(const Money &o) const
    {
        return pot == o.pot && std::equal(bank, bank + 7, o.bank);
    }
};

Money game_money()
{
    Money m;
    m.pot = k;
    for (int s = 1; s <= 6; s++) m.bank[s] = j[s];
    return m;
}

std::string show(const Money &m)
{
    std::string s = "pot " + std::to_string(m.pot) + ", banks";
    for (int b = 1; b <= 6; b++) s += " " + std::to_string(m.bank[b]);
    return s;
}

struct GameSettings {
    int mode, seats, computers, skill, target;
};

class Soak {
public:
    // (The letters of a puzzle have their room from the start: a string that
    // first grows past its own small buffer in a late game is no leak.)
    Soak(drv::Driver &d, const Options &o) : drv(d), opt(o), rng(o.seed) { picked.reserve(32); }

    drv::Driver &drv;
    Options opt;
    std::mt19937 rng;

    // figures
    long puzzles = 0, stops = 0, picks = 0, hits = 0, misses = 0, free_picks = 0, end_stops = 0, passes = 0;
    long computer_picks[3] = {0, 0, 0}, dialogs = 0, games_by_mode[3] = {0, 0, 0}, interludes = 0;
    int games_started = 0;
    Resources after_first, at_end;
    long rss_max = 0;
    std::string fault;

    void on_sound(const drv::SoundEvent &ev);
    void on_wait(int ms);
    void on_present();
    void start_first_game();

private:
    GameSettings now_playing{};
    long puzzles_in_game = 0;
    long budget = 0;            // puzzles this game plays before a new game is asked for

    // the referee's books
    Money money;                // what the money must be now
    int seat = 1;               // who must play now
    int next_slot = 0;          // the marker the rotation holds (0 until read)
    int slot = 0;               // the puzzle being played (0 between puzzles)
    std::string picked;         // letters picked in this puzzle
    int picks_this_turn = 0;
    bool stop_pending = false;  // a stop whose pick has not come
    bool stop_passes = false;   // ... on an end-of-turn position
    bool stop_settled = false;  // its resolution is over: a human may pick
    Money at_stop;
    int stop_pos = 0;
    bool expect_dialog = false;
    long last_event = 0;

    // the harness's hands
    bool spinning = false;
    bool stop_pressed = false;
    int clicked_key = -1;
    enum { NONE, SOLVED_SCREEN, DIALOG_PLAY_ON, DIALOG_NEW_GAME } screen_click = NONE;
    bool finishing = false;

    bool computer(int s) const { return s > now_playing.seats - now_playing.computers; }
    int next_seat(int s) const { return s >= now_playing.seats ? 1 : s + 1; }
    const char *text() const { return catalogue[slot].text; }
    bool in_puzzle(char letter) const { return slot && std::strchr(text(), letter) != nullptr; }
    bool all_picked() const
    {
        for (const char *c = text(); *c; c++)
            if (*c != ' ' && picked.find(*c) == std::string::npos) return false;
        return true;
    }

    void fail(const std::string &what)
    {
        if (fault.empty())
            fault = "game " + std::to_string(games_started) + ", puzzle " + std::to_string(puzzles) + " (slot " +
                    std::to_string(slot) + "), t=" + std::to_string(drv.now) + " ms: " + what;
        throw drv::ScriptEnded(fault);
    }
    void check_money(const char *when)
    {
        Money now = game_money();
        if (!(now == money)) fail(std::string(when) + ": money is " + show(now) + ", the books say " + show(money));
    }
    void check_seat(const char *when)
    {
        if (g1 != seat)
            fail(std::string(when) + " by seat " + std::to_string(g1) + ", the turn is seat " + std::to_string(seat)
                 + "'s");
    }

    GameSettings settings_of(int game) const;
    void queue_setup(int game, bool first);
    void game_started();
    void stopped();
    void book_stop();
    void popped();
    void solved_or_dialog();
    void ask_new_game();
    int choose_key();
    int read_marker() const;
};

GameSettings Soak::settings_of(int game) const
{
    // Round every mode, seat count, number of computer seats and skill.
    GameSettings s{};
    const bool both = opt.mode1 && opt.mode2;
    s.mode = both ? 1 + game % 2 : (opt.mode1 ? 1 : 2);
    s.seats = 2 + (game / 2) % 5;
    s.computers = opt.computers ? (game + game / 5) % s.seats : 0;    // 0 .. seats - 1
    s.skill = (game / 3) % 3;
    static const int targets[] = {60000, 200000, 500000};
    s.target = opt.until_win ? 60000 : targets[(game / 5) % 3];
    return s;
}

void Soak::queue_setup(int game, bool first)
{
    GameSettings s = settings_of(game);
    if (first)
        drv::walk_to_game(drv, s.mode, s.seats, s.computers, s.target);
    else
        drv::walk_setup(drv, s.mode, s.seats, s.computers, s.target);
}

void Soak::start_first_game() { queue_setup(0, true); }

int Soak::read_marker() const
{
    // The state file as it is on disk: the column of the marker in row 1.
    packfile_password(nullptr);
    PALETTE p;
    BITMAP *b = load_bmp(bufff.c_str(), p);
    if (!b) return -1;
    int at = 0, count = 0;
    for (int x = 1; x <= 41 && x < b->w; x++)
        if (getpixel(b, x, 1) == hidd[3]) {
            if (!at) at = x;
            count++;
        }
    destroy_bitmap(b);
    return count == 1 ? at : -count;
}

void Soak::game_started()
{
    // The previous game is over: measure, then set the books for this one.
    if (games_started == 0) grow_flood_scratch();
    drv.waits.clear();
    drv.waits.shrink_to_fit();
    drv.sounds.clear();
    drv.sounds.shrink_to_fit();
    drv.fades.clear();
    drv.fades.shrink_to_fit();
    // The snapshots of screen areas are remade whenever they are taken, at the
    // size of the area: which one the last game took says nothing of a leak.
    for (BITMAP **snapshot : {&bmp777, &bmp7777})
        if (*snapshot) {
            destroy_bitmap(*snapshot);
            *snapshot = nullptr;
        }
    Resources r;
    r.heap = heap_in_use();
    r.rss_kb = resident_kb();
    r.fds = open_descriptors();
    r.stack = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    rss_max = std::max(rss_max, r.rss_kb);
    if (games_started == 1) after_first = r;
    at_end = r;

    if (games_started == opt.games) {   // the one started after the last game
        finishing = true;
        drv.in.keys.insert(KEY_ESC);
        return;
    }
    now_playing = settings_of(games_started);
    games_by_mode[now_playing.mode]++;
    games_started++;
    yhyh1 = now_playing.skill;   // the skill, as the menu's choice would set it
    if (t1 != now_playing.seats + 1 || u1 != now_playing.computers || mod != now_playing.mode ||
        leng != now_playing.target)
        fail("the game did not start with the settings chosen on the set-up screens");

    money = Money{};
    check_money("at the game start");
    seat = 1;
    slot = 0;
    picks_this_turn = 0;
    stop_pending = false;
    expect_dialog = false;
    puzzles_in_game = 0;
    if (next_slot == 0) next_slot = read_marker();
    if (next_slot < 1) fail("the state file has no single marker at the start");
    long games_left = opt.games - games_started + 1;
    long puzzles_left = std::max(0L, opt.puzzles - puzzles);
    budget = opt.until_win ? LONG_MAX : std::max(1L, (puzzles_left + games_left - 1) / games_left);
    last_event = drv.now;
}

void Soak::book_stop()
{
    // What the last stop did to the money, now that its resolution is over.
    if (!stop_pending) return;
    Money now = game_money();
    const int value = value_of(stop_pos);
    Money want = at_stop;
    if (value > 0) {
        want.pot += value;
        if (!(now == want))
            fail("a stop on position " + std::to_string(stop_pos) + " (" + std::to_string(value) + ") left " +
                 show(now) + " after " + show(at_stop));
    } else {
        // The special positions, as their features pay: only the grab bonus
        // touches a bank, the playing seat's.
        for (int s = 1; s <= 6; s++)
            if ((s != seat || stop_pos != 6) && now.bank[s] != at_stop.bank[s])
                fail("a stop on position " + std::to_string(stop_pos) + " changed the bank of seat " +
                     std::to_string(s));
        const long added = now.pot - at_stop.pot;
        bool right = true;
        switch (stop_pos) {
        case 1: case 6: right = added == 0; break;                 // free letter, grab bonus
        case 3: right = now.pot == 2 * at_stop.pot; break;          // double
        case 11: right = now.pot == 0; break;                       // bandit
        case 18: right = added >= 0 && added <= 14900 && added % 100 == 0; break;   // bonus
        default: fail("the bar ended on position " + std::to_string(stop_pos));
        }
        if (!right)
            fail("a stop on position " + std::to_string(stop_pos) + " left " + show(now) + " after " + show(at_stop));
    }
    money = now;
    stop_pending = false;
}

void Soak::stopped()
{
    // The bar has stopped (every form of spin plays the stop sound first).
    stop_pressed = false;
    drv.in.buttons = 0;
    if (stop_pending && !stop_passes) fail("a stop on position " + std::to_string(stop_pos) + " with no pick after it");
    book_stop();
    if (games_started == 1 && stops == 0) std::srand(opt.seed);   // the game's draws from here on, too
    check_money("at a stop");
    if (expect_dialog) fail("the pick that brought a bank to the target did not open the win dialog");

    if (slot == 0) {
        // A puzzle has started: the rotation must have moved on to the slot
        // after the one the marker stood at.
        int due = next_slot;
        if (due == INTERLUDE_SLOT) {
            interludes++;
            due = 1;
        }
        slot = due;
        next_slot = slot + 1;
        picked.clear();
        puzzles++;
        puzzles_in_game++;
        int marker = read_marker();
        if (marker != next_slot)
            fail("after the start of slot " + std::to_string(slot) + " the state file's marker is at " +
                 std::to_string(marker) + ", not " + std::to_string(next_slot));
    }
    check_seat("a spin");
    stops++;
    stop_pending = true;
    at_stop = game_money();
    stop_pos = e;   // the bounce may still move it: read again at the pick or the end of the turn
    stop_passes = false;
    stop_settled = false;
    last_event = drv.now;
}

void Soak::popped()
{
    // A pick's pop has begun: the key is blank, nothing is paid yet.
    drv.in.buttons = 0;
    stop_pos = e;
    stop_passes = end_of_turn(stop_pos);
    if (!stop_pending) fail("a pick without a stop before it");
    if (stop_passes) fail("a pick after an end-of-turn stop");
    const bool free_letter = stop_pos == 1;
    if (!free_letter) book_stop();
    check_money("at a pick");
    check_seat("a pick");
    if (slot == 0 || all_picked()) fail("a pick with no puzzle to solve");

    int key = -1;
    for (int n = 0; n < 26; n++)
        if (keys[n].tile == d) key = n;
    if (key < 0) fail("a pop of no key (tile " + std::to_string(d) + ")");
    const char letter = keys[key].letter;
    if (picked.find(letter) != std::string::npos) fail(std::string(1, letter) + " picked twice in one puzzle");
    if (!computer(seat) && !free_letter && key != clicked_key)
        fail(std::string("the click on ") + (clicked_key >= 0 ? keys[clicked_key].letter : '?') + " picked " + letter);
    clicked_key = -1;
    picked += letter;
    picks++;
    if (computer(seat)) computer_picks[now_playing.skill]++;
    if (++picks_this_turn > 26) fail("a turn of more than 26 picks");

    // What the pick must do, checked at the next stop, pick or solved screen.
    const bool hit = in_puzzle(letter);
    if (free_letter) {
        free_picks++;
        stop_pending = false;
    } else if (hit) {
        money.bank[seat] += money.pot;
        money.pot = 0;
    }
    if (hit) {
        hits++;
        if (!free_letter && money.bank[seat] >= now_playing.target && leng == now_playing.target) {
            bool first = true;
            for (int s = 1; s <= 6; s++)
                if (s != seat && money.bank[s] >= now_playing.target) first = false;
            if (first) expect_dialog = true;
        }
    } else {
        misses++;
        passes++;
        seat = next_seat(seat);
        picks_this_turn = 0;
    }
    stop_pending = false;
    last_event = drv.now;
}

void Soak::ask_new_game()
{
    queue_setup(games_started, false);
}

void Soak::solved_or_dialog()
{
    bool by_grab = false;
    if (stop_pending && e == 6) {
        // The grab bonus pays the seat's bank during its stop, with the win
        // check: only that bank may have moved.
        Money now = game_money();
        for (int s = 1; s <= 6; s++)
            if (s != seat && now.bank[s] != at_stop.bank[s]) fail("the grab bonus changed the bank of seat " + std::to_string(s));
        by_grab = now.bank[seat] >= now_playing.target && at_stop.bank[seat] < now_playing.target;
        at_stop = money = now;
    }
    check_money("when the puzzle or the game ended");
    bool reached = false;
    for (int s = 1; s <= 6; s++) reached |= j[s] >= leng;
    if (reached) {
        // the win dialog
        if (!expect_dialog && !by_grab)
            fail("the win dialog opened though no pick or grab bonus had just brought a bank to the target");
        expect_dialog = false;
        dialogs++;
        // The last game plays on when the run is still short of its puzzles,
        // so that every seed plays them all.
        const bool last_game_short = !opt.until_win && games_started == opt.games && puzzles < opt.puzzles;
        if (opt.until_win || (!last_game_short && rng() % 3 != 0)) {
            screen_click = DIALOG_NEW_GAME;
            ask_new_game();
        } else {
            screen_click = DIALOG_PLAY_ON;
            now_playing.target = 999999999;
        }
        last_event = drv.now;
        return;
    }
    if (expect_dialog) fail("the pick that brought a bank to the target did not open the win dialog");
    if (slot == 0 || !all_picked()) fail("the solved screen came before every letter was picked");
    slot = 0;
    picks_this_turn = 0;
    last_event = drv.now;
    if (puzzles_in_game >= budget) {
        // A new game, as the menu's new-game entry asks for it.
        ask_new_game();
        newg();
        return;
    }
    screen_click = SOLVED_SCREEN;
}

int Soak::choose_key()
{
    // Mostly a letter of the puzzle, sometimes one that is not in it.
    std::string good, bad;
    for (int n = 0; n < 26; n++) {
        char letter = keys[n].letter;
        if (picked.find(letter) != std::string::npos) continue;
        (in_puzzle(letter) ? good : bad) += letter;
    }
    const std::string &from = (!good.empty() && (bad.empty() || rng() % 3 != 0)) ? good : bad;
    if (from.empty()) return -1;
    return from[rng() % from.size()] - 'A';
}

void Soak::on_sound(const drv::SoundEvent &ev)
{
    if (ev.asset == SPIN_SOUND) spinning = !ev.stop;
    if (ev.stop) return;
    switch (ev.asset) {
    case MUSIC: game_started(); break;
    case 0: break;
    case STOP_SOUND: stopped(); break;
    case END_OF_TURN:
        // the turn passes at once: the next seat spins next
        end_stops++;
        stop_pos = e;
        if (!stop_pending || !end_of_turn(stop_pos)) fail("the end of a turn without an end-of-turn stop");
        stop_passes = true;
        passes++;
        seat = next_seat(seat);
        picks_this_turn = 0;
        break;
    case POP: popped(); break;
    case SOLVED_OR_WIN: solved_or_dialog(); break;
    case DIALOG_CLICK:
    case SOLVED_CLICK:
        drv.in.buttons = 0;   // the pointer stays: the dialog reads it after the click sound
        break;
    default: break;
    }
}

void Soak::on_wait(int ms)
{
    if (finishing || games_started == 0) return;
    if (drv.now - last_event > QUIET_LIMIT_MS) fail("two virtual minutes without a stop or a pick: a turn that never ends");
    if (ms == 400 && stop_pending) stop_settled = true;   // the stop resolution's last pause
    // A human seat's spin in mode 1: stop the bar at a random pass.
    if (ms == 20 && spinning && !stop_pressed && now_playing.mode == 1 && !computer(seat) && rng() % 6 == 0) {
        drv.in.x = STOP_X;
        drv.in.y = STOP_Y;
        drv.in.buttons = 1;
        stop_pressed = true;
    }
}

void Soak::on_present()
{
    if (finishing || games_started == 0) return;
    if (drv.now - last_event > QUIET_LIMIT_MS)
        fail("two virtual minutes without a stop or a pick: a turn that never ends (seat " + std::to_string(g1) +
             ", i " + std::to_string(i) + ", position " + std::to_string(e) + ", pending " + std::to_string(stop_pending) + std::to_string(stop_settled) + std::to_string(spinning) + " key " + std::to_string(clicked_key) + " reve " + std::to_string(reve) + " seat " + std::to_string(seat) + ")");
    if (screen_click != NONE) {
        int x = 300, y = 300;
        if (screen_click == DIALOG_PLAY_ON) drv::centre_of(166, 1, 215, 206, x, y);
        if (screen_click == DIALOG_NEW_GAME) drv::centre_of(166, 2, 215, 206, x, y);
        drv.in.x = x;
        drv.in.y = y;
        drv.in.buttons = 1;
        screen_click = NONE;
        return;
    }
    // A human seat's letter: a click on a free key once the bar has stopped.
    if (i == 1 && !spinning && stop_pending && stop_settled && !stop_passes && !computer(seat) &&
        clicked_key < 0 && reve != 1 && g1 == seat) {
        clicked_key = choose_key();
        if (clicked_key < 0) fail("no free key left to click");
        drv.in.x = keys[clicked_key].seed_x;
        drv.in.y = keys[clicked_key].seed_y;
        drv.in.buttons = 1;
    }
}

bool parse(int argc, char **argv, Options &o)
{
    for (int a = 1; a < argc; a++) {
        std::string arg = argv[a];
        auto value = [&]() -> std::string {
            if (a + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++a];
        };
        if (arg == "--puzzles") o.puzzles = std::stol(value());
        else if (arg == "--games") o.games = std::stoi(value());
        else if (arg == "--seed") {
            o.seed = static_cast<unsigned>(std::stoul(value()));
            o.seed_given = true;
        }
        else if (arg == "--until-win") o.until_win = true;
        else if (arg == "--no-computers") o.computers = false;
        else if (arg == "--modes") {
            std::string m = value();
            o.mode1 = m.find('1') != std::string::npos;
            o.mode2 = m.find('2') != std::string::npos;
        } else if (arg == "--memcheck") o.memcheck = true;
        else return false;
    }
    return o.games >= 1 && o.puzzles >= 0 && (o.mode1 || o.mode2);
}

}  // namespace

int main(int argc, char **argv)
{
    Options opt;
    try {
        if (!parse(argc, argv, opt)) {
            std::fprintf(stderr, "usage: quorv_soak [--puzzles N] [--games G] [--seed S] [--until-win] "
                                 "[--no-computers] [--modes 1|2|12] [--memcheck]\n");
            return 2;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "quorv_soak: %s\n", e.what());
        return 2;
    }

    if (!opt.seed_given) opt.seed = std::random_device{}() % 1000000 + 1;
    std::printf("soak: seed %u (to play this run again: --seed %u)\n", opt.seed, opt.seed);
    std::fflush(stdout);

    drv::Driver drv;
    drv::GameDir gd;
    drv.idle_limit_ms = LONG_MAX / 4;   // the referee's own limit watches the game
    // Under memcheck a step can take far longer than the driver's usual 20 s
    // of real time; the referee's limit on virtual time watches for a stall.
    drv.wall_limit_s = 600;
    std::srand(opt.seed);
    Soak soak(drv, opt);
    drv.on_sound_hook = [&](const drv::SoundEvent &ev) { soak.on_sound(ev); };
    drv.on_wait_hook = [&](int ms) { soak.on_wait(ms); };
    drv.on_present_hook = [&] { soak.on_present(); };
    soak.start_first_game();

    const auto started = std::chrono::steady_clock::now();
    std::string exe = gd.exe();
    char *args[] = {exe.data(), nullptr};
    int status = -1;
    std::string ended;
    try {
        status = game_main(1, args);
    } catch (const drv::ScriptEnded &e) {
        ended = e.what();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("soak: %d games (mode 1: %ld, mode 2: %ld), %ld puzzles (%ld interludes), %ld stops, %ld picks "
                "(%ld hits, %ld misses, %ld free letters), %ld end-of-turn stops, %ld passes, %ld win dialogs\n",
                soak.games_started, soak.games_by_mode[1], soak.games_by_mode[2], soak.puzzles, soak.interludes,
                soak.stops, soak.picks, soak.hits, soak.misses, soak.free_picks, soak.end_stops, soak.passes,
                soak.dialogs);
    std::printf("soak: computer picks by skill 0/1/2: %ld/%ld/%ld; %ld virtual s in %.1f real s\n",
                soak.computer_picks[0], soak.computer_picks[1], soak.computer_picks[2], drv.now / 1000, seconds);
    const Resources &a = soak.after_first, &b = soak.at_end;
    std::printf("soak: after the first game: heap %ld B, resident %ld kB, %d descriptors, stack at %#lx\n", a.heap,
                a.rss_kb, a.fds, static_cast<unsigned long>(a.stack));
    std::printf("soak: after the last game:  heap %ld B, resident %ld kB (at most %ld kB), %d descriptors, "
                "stack at %#lx\n",
                b.heap, b.rss_kb, soak.rss_max, b.fds, static_cast<unsigned long>(b.stack));

    bool ok = true;
    auto bad = [&ok](const std::string &what) {
        std::printf("soak FAILED: %s\n", what.c_str());
        ok = false;
    };
    if (!soak.fault.empty()) bad(soak.fault);
    else if (!ended.empty()) bad(ended);
    if (status != 0 && ended.empty()) bad("the game ended with status " + std::to_string(status));
    if (soak.games_started != opt.games) bad("only " + std::to_string(soak.games_started) + " games were played");
    if (!opt.until_win && soak.puzzles < opt.puzzles) bad("only " + std::to_string(soak.puzzles) + " puzzles were played");
    if (opt.games >= 2 && ok && !opt.memcheck) {
        if (b.heap != a.heap) bad("the heap in use went from " + std::to_string(a.heap) + " to " + std::to_string(b.heap));
        if (b.fds != a.fds) bad("open descriptors went from " + std::to_string(a.fds) + " to " + std::to_string(b.fds));
        if (b.stack != a.stack) bad("the stack is deeper at the last game start than at the second");
        // (AddressSanitizer holds freed memory back for a while: its resident
        // memory says nothing of the game's.)
        if (b.rss_kb > a.rss_kb + RSS_MARGIN_KB && !kSanitizedHeap)
            bad("resident memory grew from " + std::to_string(a.rss_kb) + " to " + std::to_string(b.rss_kb) + " kB");
    }
    if (ok) std::printf("soak: ok\n");
    return ok ? 0 : 1;
}
