// window placeholder
