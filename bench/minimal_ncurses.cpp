// The least a full-screen ncurses program does before its first frame is seen: start the
// terminal, draw 25 rows once, and wait for a key.

#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  for (int row = 0; row < LINES; ++row) {
    const char* side = row == 0 ? "╔" : row == LINES - 1 ? "╚" : "║";
    const char* fill = row == 0 || row == LINES - 1 ? "═" : " ";
    const char* end = row == 0 ? "╗" : row == LINES - 1 ? "╝" : "║";
    mvaddstr(row, 0, side);
    for (int col = 1; col < COLS - 1; ++col) addstr(fill);
    mvaddstr(row, COLS - 1, end);
  }
  mvaddstr(LINES / 2, COLS / 2 - 2, "READY");
  refresh();
  getch();
  endwin();
  return 0;
}
