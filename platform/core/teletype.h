// teletype.h -- the cursor of a text area: CR, LF, wrapping at the last column, scrolling
#pragma once

namespace platform::core {

struct Teletype {
  int rows;
  int columns;
  int row = 0;  // 0-based
  int column = 0;
};

// Writes c at the cursor as a teletype does: put(row, column, c) shows a character,
// scroll() moves the whole area up one row when a line feed leaves the bottom row.
template <class Put, class Scroll>
void TeletypeWrite(Teletype& cursor, char c, Put put, Scroll scroll) {
  const auto line_feed = [&] {
    if (cursor.row + 1 < cursor.rows) {
      ++cursor.row;
    } else {
      scroll();
    }
  };
  if (c == '\r') {
    cursor.column = 0;
  } else if (c == '\n') {
    line_feed();
  } else {
    put(cursor.row, cursor.column, c);
    // Past the last column the text goes on at the start of the next row.
    if (++cursor.column == cursor.columns) {
      cursor.column = 0;
      line_feed();
    }
  }
}

}  // namespace platform::core
