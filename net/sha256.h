#pragma once
// SHA-256 and HMAC-SHA-256: a linked cabinet proves it knows the shared
// password by a keyed hash of both sides' fresh numbers, never by sending it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(const void* data, size_t size);
Sha256Digest HmacSha256(std::string_view key, const void* data, size_t size);
