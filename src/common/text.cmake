# DisplayWidth, TruncateToWidth, TextCodec
target_sources(velmora_logic PRIVATE
    displaywidth.cpp displaywidth.h
    iconvconverter.cpp iconvconverter.h
    textcodec.cpp textcodec.h
)
