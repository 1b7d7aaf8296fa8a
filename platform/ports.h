// ports: byte I/O ports and the BIOS data area.
//
// 43h takes timer commands; B6h announces a channel-2 count on 42h, low byte
// then high byte. Bits 0 and 1 of 61h open the timer-2 gate and connect the
// speaker: with both set the host sounds 1193180 / count Hz, otherwise it is
// silent. The other bits of 61h are kept as written. Byte 40:17 is the BIOS
// keyboard flag byte.
#pragma once

#include <cstdint>

uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);

uint8_t bios_data_read(uint16_t segment, uint16_t offset);
void bios_data_write(uint16_t segment, uint16_t offset, uint8_t value);

// For tests: the last channel-2 count latched, and a return to power-on.
uint16_t ports_timer2_count();
void ports_reset();
