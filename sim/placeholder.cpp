// sim placeholder
