// The terminal's key decoding.
