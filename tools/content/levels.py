"""The first levels: enemies standing, walking, sitting, in groups, on platforms, and props to throw."""


def generate(write_json):
    pass
