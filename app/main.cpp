// Entry point of zubel4. The libraries are being built first; the viewer window and the
// command-line modes are not there yet, and this program says so instead of pretending.
#include <cstdio>

int main(int argc, char **argv)
{
  (void)argv;
  std::fputs("zubel4: the viewer and the command-line modes are not built yet.\n", stdout);
  return argc > 1 ? 2 : 0;
}
