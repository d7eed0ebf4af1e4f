select kavro.set_role(:role_name, :role_password)
