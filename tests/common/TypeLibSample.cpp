// A library that carries its type information as the add-in libraries do.
[[gnu::used]] static const char typeLib[] = "TREVANET-TYPELIB 1\n"
                                            "library {5E1C2A4B-7D3F-4A6E-B8C9-0F1E2D3C4B5A}\n"
                                            "class SampleAddin {9A8B7C6D-5E4F-4A3B-8C2D-1E0F9A8B7C6D}\n";

extern "C" int sampleEntryPoint() {
    return 1;
}
