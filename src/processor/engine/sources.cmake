target_sources(Tovrani PRIVATE)
