// What the web platform asks of the page: implemented in shell/web/host_library.js, which
// hands each call to the page's host object (web/page.js), whose methods page_interface.h
// lists (tests/web/check_page_interface.py keeps the three in step).
#pragma once

#include <cstdint>

extern "C" {
void mv_host_create_window(int w, int h);
void mv_host_show_window(void);
// Puts the listed rectangles (x, y, w, h each) of the w x h RGBA picture onto the canvas.
void mv_host_present(const uint32_t* rgba, int w, int h, const int32_t* rects, int count);
// The opaque pixels of the window, one byte a pixel, for the page's hit test.
void mv_host_set_shape(const uint8_t* mask, int w, int h);
void mv_host_set_window_pos(int x, int y);
void mv_host_minimize(void);
int mv_host_screen_width(void);
int mv_host_screen_height(void);
double mv_host_now(void);

void mv_host_load_clip(int i, const uint8_t* wav, int size);
void mv_host_play_clip(int i);
void mv_host_stop_clip(void);
// 1 when the music at the URL can be played (the page has audio), else 0.
int mv_host_open_music(const char* url);
void mv_host_play_music(void);

void mv_host_open_document(const char* url);
void mv_host_download(const char* name, const uint8_t* bytes, int size);
void mv_host_show_message(const char* text);
void mv_host_warn(const char* text);

// The stored value of `key` as bytes, allocated with malloc into *bytes: its length, -1 when
// there is none, -2 when the browser's storage is unavailable.
int mv_host_storage_get(const char* key, uint8_t** bytes);
// 0 when stored; 1 storage unavailable, 2 storage full, 3 another failure.
int mv_host_storage_set(const char* key, const uint8_t* bytes, int size);
// Whether the browser's storage can be written.
int mv_host_storage_usable(void);
// The browser's game pads, read now: for each of the first `max` pad places four numbers
// (1 when a pad is there, else 0; the left stick's x and y, -32768..32767, y downwards; the
// buttons held, bit n for button n of the standard gamepad layout). Returns the places filled.
int mv_host_read_pads(int32_t* out, int max);
// Whether the page was built with this file beside it (the music, the manual).
int mv_host_page_has_file(const char* name);
}
