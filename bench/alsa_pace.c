// SPDX-License-Identifier: MIT
/* Paces the writes of an ALSA stream to real time.

   With the ALSA "file" plugin over a "null" slave, a program's sound stream
   is written to a file as fast as the program mixes it, faster than it would
   play.  Preloaded (LD_PRELOAD) into the game, this holds every write back
   until the stream is no more than 50 ms ahead of the clock, so that a
   capture keeps the game's own timing: the music under the announcer, the
   gaps between sounds.  Used by mix_capture.sh. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <time.h>

typedef long pace_sframes;
typedef unsigned long pace_uframes;

static void *alsa(void)
{
    static void *lib;
    if (!lib) lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    return lib;
}

static unsigned stream_rate;
static long long frames_written;
static struct timespec first_write;

int snd_pcm_hw_params_set_rate_near(void *pcm, void *params, unsigned *val, int *dir)
{
    static int (*real)(void *, void *, unsigned *, int *);
    if (!real)
        real = (int (*)(void *, void *, unsigned *, int *))dlvsym(alsa(), "snd_pcm_hw_params_set_rate_near",
                                                                  "ALSA_0.9.0rc4");
    int r = real(pcm, params, val, dir);
    stream_rate = *val;
    return r;
}

pace_sframes snd_pcm_writei(void *pcm, const void *buffer, pace_uframes size)
{
    static pace_sframes (*real)(void *, const void *, pace_uframes);
    if (!real) real = (pace_sframes(*)(void *, const void *, pace_uframes))dlvsym(alsa(), "snd_pcm_writei", "ALSA_0.9");
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (frames_written == 0) first_write = now;
    if (stream_rate) {
        double played = (now.tv_sec - first_write.tv_sec) + (now.tv_nsec - first_write.tv_nsec) / 1e9;
        double ahead = (double)frames_written / stream_rate - played;
        if (ahead > 0.05) {
            double wait = ahead - 0.05;
            struct timespec pause = {(time_t)wait, (long)((wait - (time_t)wait) * 1e9)};
            nanosleep(&pause, 0);
        }
    }
    pace_sframes r = real(pcm, buffer, size);
    if (r > 0) frames_written += r;
    return r;
}
