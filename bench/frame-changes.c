/* How often a window's picture changes: reads the window's pixels from the
 * X server every 2 ms for a number of seconds and counts the reads that
 * differ from the one before.  A meter that moves 25 times a second gives
 * about 25 changes a second; a picture that changes more often than every
 * 2 ms is under-counted, which no meter here does.
 *
 *   frame-changes WINDOW-ID SECONDS
 *
 * Prints the changes per second and the median time between changes, in
 * milliseconds.  Built by bench/sound-server.sh: cc -O2 -o frame-changes
 * frame-changes.c -lX11 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int ignoreErrors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

static int byValue(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static uint64_t hashImage(const XImage *image)
{
    uint64_t h = 1469598103934665603ull;
    const size_t size = (size_t)image->bytes_per_line * (size_t)image->height;
    for (size_t i = 0; i < size; ++i) {
        h ^= (unsigned char)image->data[i];
        h *= 1099511628211ull;
    }
    return h;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: frame-changes WINDOW-ID SECONDS\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const double seconds = atof(argv[2]);
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "frame-changes: no display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display, window, &attrs)) {
        fprintf(stderr, "frame-changes: no window %s\n", argv[1]);
        return 1;
    }
    const size_t most = 100000;
    double *gaps = malloc(most * sizeof *gaps);
    size_t changes = 0;
    uint64_t last = 0;
    int first = 1;
    const double start = now();
    double lastChange = start;
    const struct timespec pace = {0, 2000000};
    while (now() - start < seconds) {
        XImage *image = XGetImage(display, window, 0, 0, (unsigned)attrs.width, (unsigned)attrs.height, AllPlanes,
                                  ZPixmap);
        if (image) {
            const uint64_t h = hashImage(image);
            XDestroyImage(image);
            if (!first && h != last) {
                const double t = now();
                if (changes < most)
                    gaps[changes] = (t - lastChange) * 1000.0;
                ++changes;
                lastChange = t;
            }
            first = 0;
            last = h;
        }
        nanosleep(&pace, NULL);
    }
    const double elapsed = now() - start;
    double median = 0;
    const size_t n = changes < most ? changes : most;
    /* The first gap runs from the start, not from a change. */
    if (n > 1) {
        qsort(gaps + 1, n - 1, sizeof *gaps, byValue);
        median = gaps[1 + (n - 1) / 2];
    }
    printf("%.1f %.0f\n", (double)changes / elapsed, median);
    free(gaps);
    XCloseDisplay(display);
    return 0;
}
