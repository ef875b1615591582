# DisplayWidth, TruncateToWidth, TextCodec
